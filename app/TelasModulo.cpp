#include "app/TelasModulo.h"

#include "core/Dialogo.h"
#include "core/ui/FrmEntidades.h"
#include "core/ui/FrmFundo.h"
#include "core/ui/OpenDiretorio.h"
#include "core/ui/PesquisaEmpresa.h"
#include "core/ui/Responsavel.h"
#include "core/ui/TelasRegistradas.h"
#include "generators/2024/frmGerador2024.h"
#include "generators/2025/frmGerador2025.h"
#include "generators/anexos/GestorAnexosDireto.h"
#include "generators/common/GeradorBase.h"
#include "generators/exercicio/FabricaGerador.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

std::optional<TEntidadeGerador> PesquisaEntidade(QWidget* pai) {
    TFrmPesquisaEmpresa pesquisa(pai);
    if (ShowModalComFundo(pesquisa) != mrOk || pesquisa.cdsLocEmpresa.IsEmpty())
        return std::nullopt;
    TFDQuery& q = pesquisa.cdsLocEmpresa;
    return TEntidadeGerador{q.FieldByName(u"EMPRESA").AsString(), q.FieldByName(u"NOME").AsString(),
                            q.FieldByName(u"CGC").AsString(), q.FieldByName(u"CODAUDESP").AsString()};
}

QString EscolhePasta(QWidget* pai, const QString& atual) {
    TfrmOpenDiretorio picker(pai);
    picker.AbreEm(atual);
    ShowModalComFundo(picker);
    const QString pasta = picker.DiretorioSelecionado;
    return !pasta.isEmpty() && QFileInfo(pasta).isDir() ? pasta : QString();
}

namespace {

template <class Tela> QWidget* criaTela(int exercicio, QWidget* pai) {
    TFrmGerador2026::Ambiente a = Tela::AmbientePadrao();
    a.criaGerador = [exercicio] { return CriaGerador(exercicio, TFrmGerador::ConexaoGeradores()); };
    // The run takes its attachments from the direct manager when the suite and the user allow it.
    a.anexos = FontesAnexosDoModulo();
    // The trial balance the program keeps, which outlives its screens (its stops and questions
    // reach the user through the suite's dialogs); without it, the run's own.
    if (DmBalanceteAUDESP)
        a.calculaBalancete = CalculoDoModulo(*DmBalanceteAUDESP);
    a.pesquisaEntidade = PesquisaEntidade;
    a.escolhePasta = EscolhePasta;
    return new Tela(std::move(a), pai);
}

} // namespace

void RegistraTelasModulo() {
    RegistraTelaGerador(2026, [](QWidget* pai) { return criaTela<TFrmGerador2026>(2026, pai); });
    RegistraTelaGerador(2025, [](QWidget* pai) { return criaTela<TFrmGerador2025>(2025, pai); });
    // The responsible-person register of those exercises lists and saves the entity typed on the
    // open 2024 screen, when there is one.
    static QPointer<QWidget> tela2024;
    RegistraTelaGerador(2024, [](QWidget* pai) {
        QWidget* tela = criaTela<TFrmGerador2024>(2024, pai);
        tela2024 = tela;
        return tela;
    });
    TfrmResponsavel::DefineEntidadeTelaGerador([] {
        const auto* caixa = tela2024 ? tela2024->findChild<QLineEdit*>(QStringLiteral("edEmpresa")) : nullptr;
        return caixa ? caixa->text() : QString();
    });
    RegistraTelaCadastro(TCadastro::Entidades,
                         [](QWidget* pai) -> QDialog* { return new TFrmEntidades(pai); });
    RegistraTelaCadastro(TCadastro::Responsaveis,
                         [](QWidget* pai) -> QDialog* { return new TfrmResponsavel(pai); });
}
