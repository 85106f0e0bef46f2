/*
 * Provides the process search and description lookup shared by the item form and a small form that
 * edits one process row through a given data source. `PesquisaProcesso` sets `ID_PROCESSO` on the
 * row and then calls `AtualizaDescricaoProcesso`, so the description follows every choice. The
 * description is written only while the row is being edited or inserted. The form binds the
 * process, order and four grouping and display flags to that data source.
 */
#include "products/sheets/U_FichaTecnicaDetalheProcesso.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_TOREL.h"
#include "products/sheets/U_FichaTecnicaControles.h"

namespace products {

using namespace ui;

// A null result from the search leaves the row as it was.
void PesquisaProcesso(db::TDataSet* linha, TWinControl* campo) {
    framework::FocaControle(campo);
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(
        "SELECT id_processo \"Código\", descricao \"Descrição\" FROM TOREL_PCP.PROCESSO", 1, 2, 3,
        framework::pgWordSearch, "");
    if (escolhido.IsNull()) return;
    // A browsed row is put into edit so the chosen key can be stored as a number.
    if (linha->State() != db::dsEdit && linha->State() != db::dsInsert) linha->Edit();
    linha->FieldByName("ID_PROCESSO")->SetAsFloat(rtl::StrToFloat(rtl::VarToStr(escolhido)));
    AtualizaDescricaoProcesso(linha);
}

void AtualizaDescricaoProcesso(db::TDataSet* linha) {
    // Outside edit or insert the row is left alone, so leaving the field in browse state does
    // nothing.
    if (linha->State() != db::dsEdit && linha->State() != db::dsInsert) return;
    linha->FieldByName("DESCRICAO_PROCESSO")->SetValue(framework::RetornaValorCampo(
        "torel_pcp.processo", "descricao", "id_processo", "", linha->FieldByName("ID_PROCESSO")->Value()));
}

TF_FichaTecnicaDetalheProcesso::TF_FichaTecnicaDetalheProcesso(rtl::TComponent* owner, db::TDataSource* processos)
    : TF_DetailGrid5(owner) {
    SetName("F_FichaTecnicaDetalheProcesso");
    Caption = "Detalhes Processo";
    Width = 520;
    Height = 260;
    auto campo = [&](const char* nome, const char* rotulo, const char* field) {
        return CampoFicha(this, this, processos, nome, rotulo, field);
    };
    edtProcesso = campo("edtProcesso", "Processo", "ID_PROCESSO");
    btnProcesso = BotaoPesquisa(this, this, "btnProcesso", edtProcesso);
    // The search and exit handlers work on the data source's current dataset, read at the moment
    // of each event.
    btnProcesso->OnClick = [this, processos](rtl::TComponent*) { PesquisaProcesso(processos->DataSet(), edtProcesso); };
    edtProcesso->OnExit = [processos](rtl::TComponent*) { AtualizaDescricaoProcesso(processos->DataSet()); };
    txtProcesso = NewControl<TDBText>(this, this, "txtProcesso");
    txtProcesso->SetDataSource(processos);
    txtProcesso->SetDataField("DESCRICAO_PROCESSO");
    edtOrdem = campo("edtOrdem", "Ordem", "ORDEM");
    gbOpcoes = NewControl<TGroupBox>(this, this, "gbOpcoes");
    gbOpcoes->Caption = "Opções";
    auto opcao = [&](const char* nome, const char* caption, const char* field) {
        return MarcaFicha(this, gbOpcoes, processos, nome, caption, field);
    };
    chkAgruparOrdemProducao = opcao("chkAgruparOrdemProducao", "Agrupar por Ordem de Produção", "AGRUPAR_ORDEM_PRODUCAO");
    chkAgruparComponente = opcao("chkAgruparComponente", "Agrupar por Componente", "AGRUPAR_COMPONENTE");
    chkAgruparCor = opcao("chkAgruparCor", "Agrupar por Cor", "AGRUPAR_COR");
    chkExibirMateriaPrima = opcao("chkExibirMateriaPrima", "Exibir Matéria-Prima", "EXIBIR_MATERIA_PRIMA");
    SetActiveControl(edtProcesso);
}

void TF_FichaTecnicaDetalheProcesso::FormCreate(rtl::TComponent* Sender) {
    TF_DetailGrid5::FormCreate(Sender);
    // Set after the base handler has run, so this value is the one left in place.
    FirstTabField = edtProcesso;
}

}  // namespace products
