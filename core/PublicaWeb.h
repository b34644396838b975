#pragma once
#include <QString>

class TClientDataSet;
class TFDConnection;
class TFDQuery;

// Publishing a report's PDF on the municipality's transparency portal: the portal reads table
// TAB_TRANSP_WEB of the accounting database, one row per exercise, entity, group, subgroup, report
// code and period.

// The client record's database filter (" WHERE alias.DB = n" and the like); empty without a main
// data module or client record.
QString FiltroDBCliente(const QString& alias, const QString& palavra);
// True when the second command-line argument, with every "%20" read as a blank, is the developer
// switch; otherwise when the client publishes (CADCLI.TRANSP_WEB = "S") and the logged-in user has
// the publishing right. Never raises.
bool PodeSalvarWeb(TFDConnection& conexao);
// The 20th character of the logged-in user's unscrambled rights is "S".
bool UsuarioPodePublicar(TFDQuery& consulta);
// Stores the file in the portal's row (`portal` reads through `consultaPortal`) of that report and period (a
// new row when there is none). An error is shown as "O seguinte erro ocorreu:" + its message and gives false.
bool SalvaRelatorioWeb(const QString& exercicio, const QString& entidade, const QString& grupo,
                       const QString& item, TClientDataSet& portal, TFDQuery& consultaPortal,
                       const QString& arquivo, const QString& periodo, const QString& titulo,
                       const QString& codigoRel, const QString& subgrupo);
// Asks and publishes a report file already made, under the accountability menu of the portal
// ("PRESTACAO"), for the exercise and entity of the report header.
void SALVA_WEB_TCE(const QString& RREO_RGF, const QString& SIGLA, const QString& TITULO,
                   const QString& PERIODO, const QString& ARQUIVO);
