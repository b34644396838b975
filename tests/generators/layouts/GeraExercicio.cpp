#include "GeraExercicio.h"

#include "core/data/ClientDataSet.h"
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"
#include "tools/banco/TempDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

template <class TDm>
ResultadoGeracao gera(TempDatabase& db, const EscolhasGeracao& e, const QStringList& chaves,
                      const std::function<void(TGeradorBase&)>& ajuste) {
    QTemporaryDir work, out;
    qputenv("VORM_WORK_DIR", work.path().toUtf8());
    auto c = db.connect();
    c->Open();
    TDm dm(c.get());
    dm.CalculaBalancete = [](int, int, const QString&) { return true; };
    dm.CriaCDSErros();
    TFiltroTela& f = dm.FiltroTela;
    f.EdCaminho = out.path() + u'/';
    f.EdEmpresa = e.empresa;
    f.EdDoc = QStringLiteral("11.111.111/0001-11");
    f.EdCodAudesp = e.codAudesp;
    f.Mexer = QString::number(e.ano);
    f.ckMesAntProj = e.mesesAnteriores;
    AplicaPeriodo(f, PeriodoDoMes(e.ano, e.mes));
    dm.mtbGerarArquivos.Limpa();
    for (const QString& k : TDm::ChavesSelecao())
        dm.mtbGerarArquivos.Adiciona(k, chaves.contains(k));
    if (ajuste)
        ajuste(dm);
    dm.GeraArquivos();

    ResultadoGeracao r;
    const QDir dir(out.path());
    for (const QString& nome : dir.entryList(QDir::Files, QDir::Name)) {
        QFile arq(dir.filePath(nome));
        if (arq.open(QIODevice::ReadOnly))
            r.arquivos.insert(nome, arq.readAll());
    }
    for (const auto& l : dm.mtbGerando.Linhas())
        r.status << QStringLiteral("%1|%2|%3").arg(l.ELEMENTO).arg(l.STATUS).arg(l.REGISTRO.trimmed());
    // In the order the layouts ran: the table of the exercises up to 2024 lists the newest first.
    if (e.ano <= 2024)
        std::reverse(r.status.begin(), r.status.end());
    TClientDataSet& erros = dm.cdsXMLErros.Dados();
    for (erros.First(); !erros.Eof(); erros.Next())
        r.erros << erros.FieldByName("TIPO").AsString().trimmed() + u'|' +
                       erros.FieldByName("ID").AsString().trimmed() + u'|' +
                       erros.FieldByName("ERRO").AsString();
    return r;
}

} // namespace

ResultadoGeracao GeraExercicio(TempDatabase& db, const EscolhasGeracao& e, const QStringList& chaves) {
    return GeraExercicio(db, e, chaves, {});
}

ResultadoGeracao GeraExercicio(TempDatabase& db, const EscolhasGeracao& e, const QStringList& chaves,
                               const std::function<void(TGeradorBase&)>& ajuste) {
    if (e.ano >= 2026)
        return gera<TdmGerador2026>(db, e, chaves, ajuste);
    if (e.ano == 2025)
        return gera<TdmGerador2025>(db, e, chaves, ajuste);
    return gera<TdmGerador2024>(db, e, chaves, ajuste);
}

QByteArray FimDoPeriodo(int ano, int mes) {
    const QDate d = mes == 13 ? QDate(ano, 12, 31) : QDate(ano, mes, 1).addMonths(1).addDays(-1);
    return d.toString(Qt::ISODate).toLatin1();
}
