/*
 * Prepares a generation run from the screen's values and carries it through to a result. The
 * helpers turn month texts and list items into numbers and dates, and filter layout keys by month.
 * ExecutaGeracao then creates the error log, clears leftovers, runs the generator and sorts
 * whatever it threw into a way of ending. The log and the status table live in the generator, so
 * the failure row is added first, then the log is saved, and only then are both copied into the
 * result.
 */
#include "generators/common/Execucao.h"

#include "core/Aplicacao.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Interrupcao.h"
#include "core/data/Sobras.h"
#include "core/data/WorkFolder.h"
#include "core/frmAppException.h"
#include "generators/common/FalhaGeracao.h"
#include "generators/common/GeradorBase.h"
#include "generators/common/PastasAnexos.h"
#include "generators/layouts/BALANCORR.h"

#include <QDate>
#include <QFileInfo>

#include <optional>

// Compares with '0' to '9' directly, so digits of other scripts are refused. "07" gives 7 and "13"
// the closing month; "7", "00" and "14" give nullopt.
std::optional<int> NumeroMes(const QString& mes) {
    const auto digito = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    if (mes.size() != 2 || !digito(mes.at(0)) || !digito(mes.at(1)))
        return std::nullopt;
    const int n = (mes.at(0).unicode() - u'0') * 10 + (mes.at(1).unicode() - u'0');
    if (n < 1 || n > kMesFechamento)
        return std::nullopt;
    return n;
}

// The text of month m is at index m - 1, so the order of the list must not change.
const QStringList& TextosMeses() {
    static const QStringList m{
        QStringLiteral("01 - JANEIRO"),  QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
        QStringLiteral("04 - ABRIL"),    QStringLiteral("05 - MAIO"),      QStringLiteral("06 - JUNHO"),
        QStringLiteral("07 - JULHO"),    QStringLiteral("08 - AGOSTO"),    QStringLiteral("09 - SETEMBRO"),
        QStringLiteral("10 - OUTUBRO"),  QStringLiteral("11 - NOVEMBRO"),  QStringLiteral("12 - DEZEMBRO"),
        MesFechamento()};
    return m;
}

// The closing month spans the whole year; any other ends on its real last day, so month 2 of 2024
// ends on the 29th. A month out of range returns early, with both dates as TPedidoGeracao creates
// them.
TPedidoGeracao PedidoDoMes(int exercicio, int mes) {
    TPedidoGeracao p;
    p.exercicio = exercicio;
    p.mes = mes;
    if (mes < 1 || mes > kMesFechamento)
        return p;
    if (mes == kMesFechamento) {
        p.dtIni = QDate(exercicio, 1, 1);
        p.dtFim = QDate(exercicio, 12, 31);
    } else {
        p.dtIni = QDate(exercicio, mes, 1);
        p.dtFim = QDate(exercicio, mes, p.dtIni.daysInMonth());
    }
    return p;
}

// The pointer aims into this result's own `status`: it must not outlive the result or a change to
// that list.
const TStatusGeracao::Linha* TResultadoGeracao::linha(const QString& chave) const {
    for (const TStatusGeracao::Linha& l : status)
        if (l.ELEMENTO == chave)
            return &l;
    return nullptr;
}

QStringList SelecaoPadrao(const TPerfilExercicio& perfil, int mes) {
    QStringList r;
    for (const TEntradaLayout& e : perfil.layouts) {
        const TItemCatalogo* item = ItemCatalogo(e.chave);
        // A key without a catalogue item counts as enabled and stays in the selection.
        if (item && item->desabilitado)
            continue;
        if (e.anual && mes != 1)
            continue;
        r << e.chave;
    }
    return r;
}

QStringList EscolhidosDoMes(const TPerfilExercicio& perfil, const QStringList& escolhidos, int mes) {
    QStringList r;
    for (const QString& k : escolhidos) {
        const TEntradaLayout* e = perfil.Localiza(k);
        // A key the profile does not know passes through too; only known annual layouts are
        // dropped. Order and duplicates stay as chosen.
        if (!e || !e->anual || mes == 1)
            r << k;
    }
    return r;
}

QStringList ItensContaCorrente(const TPerfilExercicio& perfil) {
    QStringList r{QStringLiteral("---TODOS---")};
    for (int t : Balancorr::TiposNaTela(perfil.faixa))
        r << QStringLiteral("(%1)").arg(t);
    return r;
}

// Reads back what ItensContaCorrente wrote: "(12)" gives 12. Text without the brackets, or with no
// number between them, gives 0, the same answer as for all types.
int TipoContaCorrente(const QString& item) {
    const QString t = item.trimmed();
    if (t.size() < 3 || !t.startsWith(u'(') || !t.endsWith(u')'))
        return 0;
    return t.mid(1, t.size() - 2).toInt();
}

namespace {

// The error-log row of a failure: under the file of the layout in which the run stopped.
void registraFalha(TGeradorBase& g, const QString& mensagem, const TLayoutDaFalha* layout) {
    // The prefix below takes 18 characters, so a cause of up to 236 fits the row. From 237 on it
    // is repeated whole in the solution text.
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

void removeSobras(const TErrosGeracao& log, const QString& saida) {
    RemovePastasAbandonadas(PastaTrabalho());
    QStringList pastas{PastaTrabalho(), QFileInfo(log.Arquivo()).absolutePath()};
    if (!saida.trimmed().isEmpty())
        pastas << saida;
    for (const QString& p : pastas)
        RemoveTemporariosAbandonados(p);
}

// The error log's rows as the result gives them.
std::vector<TLinhaErroGeracao> linhasDoLog(TErrosGeracao& log) {
    std::vector<TLinhaErroGeracao> r;
    if (log.RecordCount() == 0)
        return r;
    // The loop moves the cursor of the log's own dataset and leaves it past the last row.
    TClientDataSet& d = log.Dados();
    for (d.First(); !d.Eof(); d.Next())
        r.push_back({d.FieldByName("SEQ").AsInteger(), d.FieldByName("TIPO").AsString(),
                     d.FieldByName("ID").AsString(), d.FieldByName("ERRO").AsString(),
                     d.FieldByName("SOLUCAO").AsString()});
    return r;
}

} // namespace

TResultadoGeracao ExecutaGeracao(TGeradorBase& g, const TPedidoGeracao& pedido,
                                 const TAcompanhamentoGeracao& acompanhamento) {
    using Fim = TResultadoGeracao::Fim;
    // A signal now stops the run (and a window program with it), not only the program.
    const Interrupcao::Execucao emCurso;
    // Stays outside the try below, so a failure here reaches the caller instead of becoming a
    // result.
    g.cdsXMLErros.CriaCDSErros();
    TResultadoGeracao r;
    std::exception_ptr finalizada;
    removeSobras(g.cdsXMLErros, pedido.pasta);
    QString causa;
    std::optional<TLayoutDaFalha> layout;
    // A stop asked once the run has ended leaves it ended.
    bool terminou = false;
    try {
        g.GeraArquivos(pedido, acompanhamento);
        // Stays false when the generator returned normally but a stop was already pending, so that
        // the run still counts as interrupted.
        terminou = !Interrupcao::Pedida();
    } catch (const EGeracaoAbortada&) {
        r.fim = Fim::Cancelada;
    } catch (const EAplicacaoFinalizada&) {
        r.fim = Fim::Falhou;
        finalizada = std::current_exception();
    } catch (const std::exception& e) {
        r.fim = Fim::Falhou;
        r.falha = std::current_exception();
        causa = MensagemDaExcecao(e);
        // Copied, so that the cause can be replaced below without touching the exception kept in
        // `r.falha`.
        if (const TLayoutDaFalha* l = LayoutDaFalha(e))
            layout = *l;
    } catch (...) {
        r.fim = Fim::Falhou;
        r.falha = std::current_exception();
        causa = QStringLiteral("erro desconhecido");
    }
    // A run stopped from outside (SIGINT, SIGTERM) says so, whatever error the stop made on its
    // way out, under the layout it stopped in.
    if (Interrupcao::Pedida() && !finalizada && !terminou) {
        // Also overrides Cancelada: a stop from outside ends as a failure even when it left the
        // generator as EGeracaoAbortada.
        r.fim = Fim::Falhou;
        causa = Interrupcao::Motivo();
        r.falha = std::make_exception_ptr(std::runtime_error(causa.toStdString()));
        if (layout)
            layout->causa = causa;
    }
    // Must come before the save, or the saved log would lack the row that names the failure.
    if (r.fim == Fim::Falhou && !finalizada)
        registraFalha(g, causa, layout ? &*layout : nullptr);
    if (g.m_comErro) {
        try {
            g.cdsXMLErros.Salva();
        } catch (...) {
            // Kept apart from `falha`, so that a log that cannot be saved neither hides how the
            // run ended nor prevents the rethrow below.
            r.falhaLog = std::current_exception();
        }
    }
    if (finalizada)
        std::rethrow_exception(finalizada);
    r.status = g.mtbGerando.Linhas();
    r.erros = linhasDoLog(g.cdsXMLErros);
    r.comErro = g.m_comErro;
    r.arquivoLog = g.cdsXMLErros.Arquivo();
    return r;
}

// Chosen keys that the month does not run count for nothing, so an annual layout alone does not
// satisfy a month that leaves it out.
bool AlgumLayoutSelecionado(const TPerfilExercicio& perfil, const QStringList& escolhidos, int mes) {
    for (const QString& k : perfil.ChavesDoMes(mes))
        if (escolhidos.contains(k))
            return true;
    return false;
}

QString MensagemNenhumLayout(const QString& cbMes) {
    return QStringLiteral("Nenhum layout a gerar para %1 com a seleção informada.").arg(cbMes);
}
