// Headless generation: runs the data module of the database's exercise the way the generator
// screen does (fresh error log, filter, selection table, run, log saved when it has rows) and
// prints the status table and the error log's path.
//
//   gerar --config DIR --entidade CODE --mes 01..13 --pasta DIR [--layouts KEY,KEY]
//         [--conta-corrente "(n)"]
//
// --conta-corrente is the screen's current-account type list for BALANCORR: "---TODOS---" (the
// default) or one of the exercise's types, "(7)" or 7.
//
// Attachments: the direct manager is used when the suite parameter ANEXOS/USA_FILESERVER of the
// database says "S" (the demo sets it); a headless run has no logged user, so the attachments right
// is that of whoever runs the tool, who holds the databases themselves.
//
// Exit 0 when the run ended (with or without rows in the error log); non-zero with a message
// when it could not run; 130 / 143 when SIGINT / SIGTERM stopped it (a second signal ends it at once).
#include "chart_of_accounts/FabricaPCASPDM.h"
#include "chart_of_accounts/dmPCASP.h"
#include "core/Aplicacao.h"
#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/Interrupcao.h"
#include "core/dmFD.h"
#include "core/frmAppException.h"
#include "core/ui/OpenDiretorio.h"
#include "core/ui/Traducoes.h"
#include "generators/anexos/GestorAnexosDireto.h"
#include "generators/common/Execucao.h"
#include "generators/common/GeradorBase.h"
#include "generators/exercicio/FabricaGerador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

struct Falha : std::runtime_error {
    int codigo;
    Falha(const QString& m, int c) : std::runtime_error(m.toUtf8().toStdString()), codigo(c) {}
};

void imprime(const QString& s) {
    std::fputs(s.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

int executa(const QCommandLineParser& p) {
    const QString config = p.value(QStringLiteral("config"));
    const QString entidade = p.value(QStringLiteral("entidade")).trimmed();
    const QString mes = p.value(QStringLiteral("mes")).trimmed();
    const QString pasta = p.value(QStringLiteral("pasta"));
    if (p.isSet(QStringLiteral("layouts")) && p.value(QStringLiteral("layouts")).trimmed().isEmpty())
        throw Falha(QStringLiteral("--layouts: informe ao menos um layout."), 2);
    if (config.isEmpty() || !QFileInfo(config).isDir())
        throw Falha(QStringLiteral("--config: pasta do VORM.INI não encontrada: ") + config, 2);
    if (entidade.isEmpty())
        throw Falha(QStringLiteral("Entidade Contábil não informada (--entidade)."), 2);
    const std::optional<int> numeroMes = NumeroMes(mes);
    if (!numeroMes)
        throw Falha(QStringLiteral("--mes: informe de 01 a 13."), 2);
    const int nMes = *numeroMes;
    if (pasta.trimmed().isEmpty())
        throw Falha(QStringLiteral("Pasta de destino não informada (--pasta)."), 2);
    // A missing folder is created; then the screen's rule: never the root, only a folder we can write into.
    if (!QDir().mkpath(pasta))
        throw Falha(QStringLiteral("Não é possível criar a pasta ") + pasta, 2);
    if (const QString motivo = MotivoPastaRecusada(QDir(pasta).absolutePath()); !motivo.isEmpty())
        throw Falha(QStringLiteral("--pasta: ") + QString(motivo).replace(u'\n', u' ').trimmed(), 2);

    qputenv("VORM_CONFIG_DIR", QDir(config).absolutePath().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("VORM_DB_USER"))
        qputenv("VORM_DB_USER", "SYSDBA"); // owner of embedded databases; a server needs the setting
    // The program's start without its window: the main data module opens the client record, builds
    // the chart-of-accounts service and sets the account mask the balance computation uses.
    TFabricaPCASPDM::Instala();
    TdmPCASP chart;
    dmPCASP = &chart;
    struct Solta {
        ~Solta() { dmPCASP = nullptr; }
    } solta;
    TDM principal;
    TdmFD fd;
    // The client library sets its own handlers when it first attaches: ours again.
    Interrupcao::InstalaSinais();

    TFDQuery q(&fd.FDCnx);
    q.Open(QStringLiteral("SELECT MEXER FROM CADCLI"));
    const QString mexer = q.IsEmpty() ? QString() : q.FieldByName("MEXER").AsString().trimmed();
    const int ano = mexer.toInt();
    // The data module of the database's exercise.
    const std::unique_ptr<TGeradorBase> gerador = CriaGerador(ano, &fd.FDCnx);
    if (!gerador)
        throw Falha(QStringLiteral("Exercício \"%1\" inválido no cadastro do cliente.").arg(mexer), 3);
    RegistraClassesAnexos();
    TPedidoGeracao pedido = PedidoDoMes(ano, nMes);
    pedido.anexos = FontesAnexosDoModulo([] { return true; });
    q.setSQL(QStringLiteral("SELECT CGC, CODAUDESP FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    bool numero = false;
    const int codigo = entidade.toInt(&numero);
    if (!numero)
        throw Falha(QStringLiteral("Entidade inválida: ") + entidade, 2);
    q.ParamByName("EMPRESA").setAsInteger(codigo);
    q.Open();
    if (q.IsEmpty())
        throw Falha(QStringLiteral("Entidade %1 não cadastrada.").arg(entidade), 2);

    pedido.entidade = entidade;
    pedido.cnpj = q.FieldByName("CGC").AsString();
    pedido.codAudesp = q.FieldByName("CODAUDESP").AsString();
    q.Close();
    pedido.pasta = QDir(pasta).absolutePath() + u'/';

    const TPerfilExercicio& perfil = gerador->Perfil();
    QString tipo = p.value(QStringLiteral("conta-corrente")).trimmed();
    if (!tipo.isEmpty() && tipo.at(0).isDigit())
        tipo = u'(' + tipo + u')';
    if (!ItensContaCorrente(perfil).contains(tipo))
        throw Falha(
            QStringLiteral("--conta-corrente: tipo não oferecido no exercício %1: %2").arg(mexer, tipo), 2);
    pedido.opcoes.tipoContaCorrente = TipoContaCorrente(tipo);
    // Without --layouts, what the screen ticks when it opens for that month.
    QStringList escolhidos;
    if (p.isSet(QStringLiteral("layouts"))) {
        for (const QString& k : p.value(QStringLiteral("layouts")).split(u',', Qt::SkipEmptyParts)) {
            const TEntradaLayout* e = nullptr;
            for (const TEntradaLayout& l : perfil.layouts)
                if (l.chave.compare(k.trimmed(), Qt::CaseInsensitive) == 0)
                    e = &l;
            if (!e)
                throw Falha(QStringLiteral("Layout desconhecido: ") + k, 2);
            escolhidos << e->chave;
        }
    } else {
        escolhidos = SelecaoPadrao(perfil, nMes);
    }
    // Annual layouts only in January, as the screen offers them.
    escolhidos = EscolhidosDoMes(perfil, escolhidos, nMes);
    const QString cbMes = TextosMeses().at(nMes - 1);
    // A run that would write nothing must not end as a success.
    if (!AlgumLayoutSelecionado(perfil, escolhidos, nMes))
        throw Falha(MensagemNenhumLayout(cbMes), 2);
    pedido.layouts = escolhidos;

    TAcompanhamentoGeracao acompanha;
    // Without a window the run's messages go where the program's messages go (standard error).
    acompanha.mensagem = [](const QString& texto) { MostraMensagem(texto); };
    const TResultadoGeracao fim = ExecutaGeracao(*gerador, pedido, acompanha);

    const QString formato = QStringLiteral("dd.MM.yyyy");
    imprime(QStringLiteral("Exercício %1, %2 (%3 a %4), entidade %5, pasta %6")
                .arg(mexer, cbMes, pedido.dtIni.toString(formato), pedido.dtFim.toString(formato), entidade,
                     pedido.pasta));
    imprime(QStringLiteral("STATUS  ELEMENTO                  REGISTRO  ARQUIVO"));
    for (const auto& l : fim.status)
        imprime(QStringLiteral("%1  %2  %3  %4  %5")
                    .arg(int(l.STATUS))
                    .arg(l.ELEMENTO, -24)
                    .arg(l.REGISTRO, 8)
                    .arg(l.ARQUIVO, -28)
                    .arg(TStatusGeracao::LegendaStatus(l.STATUS)));
    const bool concluida = fim.concluida();
    if (concluida && fim.comErro)
        imprime(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    else if (concluida)
        imprime(QStringLiteral("Arquivos Gerados Com Sucesso!"));
    if (!fim.falhaLog)
        imprime(QStringLiteral("Log de erros: %1 (%2 linha(s))").arg(fim.arquivoLog).arg(fim.erros.size()));
    // A failure (its message names the layout) and a log that could not be saved end non-zero; a
    // run stopped by a signal with 128 + the signal.
    int saida = 0;
    for (const std::exception_ptr& e : {fim.falha, fim.falhaLog}) {
        if (!e)
            continue;
        saida = 1;
        if (e == fim.falha && Interrupcao::Pedida())
            continue; // said once, by main
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            std::fprintf(stderr, "gerar: %s\n", MensagemDaExcecao(x).toUtf8().constData());
        } catch (...) {
            std::fprintf(stderr, "gerar: erro desconhecido\n");
        }
    }
    return saida;
}

// Reads the command line; answers why it cannot be used, in Portuguese (Qt's own texts are
// English). A byte string that is not UTF-8 would be read with replacement characters, and a folder
// named by it would be another folder: it is refused.
QString leArgumentos(QCommandLineParser& p, int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!QByteArray(argv[i]).isValidUtf8())
            return QStringLiteral("argumento com caracteres que não são UTF-8 válidos: %1")
                .arg(QString::fromUtf8(argv[i]));
    if (!p.parse(QCoreApplication::arguments())) {
        if (!p.unknownOptionNames().isEmpty())
            return QStringLiteral("opção desconhecida: %1")
                .arg((p.unknownOptionNames().constFirst().size() == 1 ? QStringLiteral("-")
                                                                      : QStringLiteral("--")) +
                     p.unknownOptionNames().constFirst());
        // The only other refusal of the parser: the last option lacks its value.
        return QStringLiteral("falta o valor da opção %1").arg(QCoreApplication::arguments().constLast());
    }
    if (!p.positionalArguments().isEmpty())
        return QStringLiteral("argumento não reconhecido: %1").arg(p.positionalArguments().join(u' '));
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gerar"));
    CarregaTraducoes(app); // the help's own texts in Portuguese
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Gera os arquivos do exercício sem janela."));
    p.addHelpOption();
    p.addOption({QStringLiteral("config"), QStringLiteral("Pasta do VORM.INI."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("entidade"), QStringLiteral("Código da entidade."), QStringLiteral("CODE")});
    p.addOption(
        {QStringLiteral("mes"), QStringLiteral("Mês 01..12, 13 = fechamento."), QStringLiteral("MM")});
    p.addOption({QStringLiteral("pasta"), QStringLiteral("Pasta de saída."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("layouts"),
                 QStringLiteral("Chaves separadas por vírgula (padrão: as que a tela marca no mês)."),
                 QStringLiteral("KEY,KEY")});
    p.addOption({QStringLiteral("conta-corrente"),
                 QStringLiteral("Tipo de conta corrente do BALANCORR: \"(n)\" ou ---TODOS--- (padrão)."),
                 QStringLiteral("TIPO"), QStringLiteral("---TODOS---")});
    if (const QString erro = leArgumentos(p, argc, argv); !erro.isEmpty()) {
        std::fprintf(stderr, "gerar: %s\n", erro.toUtf8().constData());
        return 2;
    }
    if (p.isSet(QStringLiteral("help")) || p.isSet(QStringLiteral("help-all")))
        p.showHelp(0);

    // Messages the data modules would show in a box go to the error stream here.
    DefineRespondeDialogo([](const TPedidoDialogo& p) {
        if (!p.simples)
            return EscreveDialogo(p);
        std::fprintf(stderr, "gerar: %s: %s\n", p.titulo.toUtf8().constData(), p.texto.toUtf8().constData());
        return int(mrOk);
    });
    DefineFinalizaAplicacao([](int) {}); // the exception that follows ends the run below
    // SIGINT and SIGTERM stop the run as "Cancelar" would, from the first attachment on.
    Interrupcao::InstalaSinais();
    int saida = 0;
    try {
        saida = executa(p);
    } catch (const EAplicacaoFinalizada& e) {
        saida = e.codigo() == 0 ? 1 : e.codigo();
    } catch (const Falha& e) {
        if (!Interrupcao::Pedida())
            std::fprintf(stderr, "gerar: %s\n", e.what());
        saida = e.codigo;
    } catch (const std::exception& e) {
        if (!Interrupcao::Pedida())
            std::fprintf(stderr, "gerar: %s\n", MensagemDaExcecao(e).toUtf8().constData());
        saida = 1;
    }
    if (Interrupcao::Pedida()) {
        std::fprintf(stderr, "gerar: %s\n", Interrupcao::Motivo().toUtf8().constData());
        saida = Interrupcao::CodigoSaida();
    }
    // A server that stopped answering: its connections were given up when closed. The library's
    // own ending would wait for them, so the program ends here.
    if (const QStringList abandonados = TFDConnection::FechamentosAbandonados(); !abandonados.isEmpty()) {
        for (const QString& m : abandonados)
            std::fprintf(stderr, "gerar: %s\n", m.toUtf8().constData());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(saida != 0 ? saida : 1);
    }
    return saida;
}
