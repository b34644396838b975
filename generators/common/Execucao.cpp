#include "generators/common/Execucao.h"

#include "core/Aplicacao.h"
#include "core/data/Sobras.h"
#include "core/data/WorkFolder.h"
#include "core/frmAppException.h"
#include "generators/common/FalhaGeracao.h"
#include "generators/common/GeradorBase.h"
#include "generators/layouts/BALANCORR.h"
#include "generators/common/PastasAnexos.h"

#include <QDate>
#include <QFileInfo>

std::optional<int> NumeroMes(const QString& mes) {
    const auto digito = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    if (mes.size() != 2 || !digito(mes.at(0)) || !digito(mes.at(1)))
        return std::nullopt;
    const int n = (mes.at(0).unicode() - u'0') * 10 + (mes.at(1).unicode() - u'0');
    if (n < 1 || n > kMesFechamento)
        return std::nullopt;
    return n;
}

const QStringList& TextosMeses() {
    static const QStringList m{
        QStringLiteral("01 - JANEIRO"),  QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
        QStringLiteral("04 - ABRIL"),    QStringLiteral("05 - MAIO"),      QStringLiteral("06 - JUNHO"),
        QStringLiteral("07 - JULHO"),    QStringLiteral("08 - AGOSTO"),    QStringLiteral("09 - SETEMBRO"),
        QStringLiteral("10 - OUTUBRO"),  QStringLiteral("11 - NOVEMBRO"),  QStringLiteral("12 - DEZEMBRO"),
        MesFechamento()};
    return m;
}

TPeriodoMes PeriodoDoMes(int ano, int mes) {
    TPeriodoMes p;
    if (mes < 1 || mes > kMesFechamento)
        return p;
    p.mes = mes;
    p.Mes = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    p.CbMes = TextosMeses().at(mes - 1);
    const QString formato = QStringLiteral("dd.MM.yyyy");
    if (mes == kMesFechamento) {
        p.DtIni = QDate(ano, 1, 1).toString(formato);
        p.DtFim = QDate(ano, 12, 31).toString(formato);
    } else {
        const QDate ini(ano, mes, 1);
        p.DtIni = ini.toString(formato);
        p.DtFim = QDate(ano, mes, ini.daysInMonth()).toString(formato);
    }
    return p;
}

void AplicaPeriodo(TFiltroTela& f, const TPeriodoMes& p) {
    f.Mes = p.Mes;
    f.CbMes = p.CbMes;
    f.DtIni = p.DtIni;
    f.DtFim = p.DtFim;
}

QStringList SelecaoPadrao(const TPerfilExercicio& perfil, int mes) {
    QStringList r;
    for (const TEntradaLayout& e : perfil.layouts) {
        const TItemCatalogo* item = ItemCatalogo(e.chave);
        if (item && item->desabilitado)
            continue;
        if (e.anual && mes != 1)
            continue;
        r << e.chave;
    }
    return r;
}

QStringList ItensContaCorrente(const TPerfilExercicio& perfil) {
    QStringList r{QStringLiteral("---TODOS---")};
    for (int t : Balancorr::TiposNaTela(perfil.faixa))
        r << QStringLiteral("(%1)").arg(t);
    return r;
}

void MontaSelecao(TGeradorBase& g, const QStringList& escolhidos, int mes) {
    const TPerfilExercicio& perfil = g.Perfil();
    g.mtbGerarArquivos.Limpa();
    for (const TEntradaLayout& e : perfil.layouts)
        g.mtbGerarArquivos.Adiciona(e.chave, escolhidos.contains(e.chave) && (!e.anual || mes == 1));
    for (const QString& extra : perfil.linhasExtrasSelecao)
        g.mtbGerarArquivos.Adiciona(extra, false);
}

namespace {

// The error-log row of a failure: under the file of the layout in which the run stopped.
void registraFalha(TGeradorBase& g, const QString& mensagem, const TLayoutDaFalha* layout) {
    constexpr int kLarguraErro = 256;
    const QString causa = layout ? layout->causa : mensagem;
    QString solucao = QStringLiteral("A GERAÇÃO PAROU NESTE PONTO E OS ARQUIVOS SEGUINTES NÃO FORAM GERADOS. "
                                     "CORRIJA A CAUSA E GERE OS ARQUIVOS NOVAMENTE.");
    // The whole message where the row's width cuts it.
    if (causa.size() > kLarguraErro - 20)
        solucao += QStringLiteral("\r\n") + causa;
    g.AdicionaErro(3, layout ? layout->arquivo : QStringLiteral("GERAÇÃO DOS ARQUIVOS"), QString(),
                   QStringLiteral("FALHA NA GERAÇÃO: ") + causa, solucao);
}

void removeSobras(TGeradorBase& g) {
    RemovePastasAbandonadas(PastaTrabalho());
    QStringList pastas{PastaTrabalho(), QFileInfo(g.cdsXMLErros.Arquivo()).absolutePath()};
    if (!g.FiltroTela.EdCaminho.trimmed().isEmpty())
        pastas << g.FiltroTela.EdCaminho;
    for (const QString& p : pastas)
        RemoveTemporariosAbandonados(p);
}

} // namespace

TFimGeracao ExecutaGeracao(TGeradorBase& g) {
    TFimGeracao fim;
    std::exception_ptr finalizada;
    removeSobras(g);
    try {
        g.GeraArquivos();
    } catch (const EGeracaoAbortada&) {
        fim.tipo = TFimGeracao::Tipo::Cancelada;
    } catch (const EAplicacaoFinalizada&) {
        fim.tipo = TFimGeracao::Tipo::Falhou;
        finalizada = std::current_exception();
    } catch (const std::exception& e) {
        fim.tipo = TFimGeracao::Tipo::Falhou;
        fim.falha = std::current_exception();
        registraFalha(g, MensagemDaExcecao(e), LayoutDaFalha(e));
    } catch (...) {
        fim.tipo = TFimGeracao::Tipo::Falhou;
        fim.falha = std::current_exception();
        registraFalha(g, QStringLiteral("erro desconhecido"), nullptr);
    }
    if (g.FiltroTela.ComErro) {
        try {
            g.SalvaErros();
        } catch (...) {
            fim.falhaLog = std::current_exception();
        }
    }
    if (finalizada)
        std::rethrow_exception(finalizada);
    return fim;
}

bool AlgumLayoutSelecionado(const TGeradorBase& g, int mes) {
    for (const QString& k : g.Perfil().ChavesDoMes(mes))
        if (g.mtbGerarArquivos.Selecionado(k))
            return true;
    return false;
}

QString MensagemNenhumLayout(const QString& cbMes) {
    return QStringLiteral("Nenhum layout a gerar para %1 com a seleção informada.").arg(cbMes);
}
