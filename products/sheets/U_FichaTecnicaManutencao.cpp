/*
 * Replaces one origin code with a destination code in the items of the technical sheets the user
 * ticks; the radio buttons decide whether both codes are component sheets or materials. Leaving
 * the origin field, or picking a code in its search, checks the code and, when it differs from the
 * last located one, reloads Q_Fichas with the sheets that use it. The tick column exists only in
 * the cached dataset. Confirming walks the loaded rows inside RunCommitted, calls Substitui once
 * for each ticked sheet, and then locates again for the same origin.
 */
#include "products/sheets/U_FichaTecnicaManutencao.h"

#include <memory>
#include <set>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Erro.h"
#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "products/sheets/U_FichaTecnica.h"
#include "products/sheets/U_FichaTecnicaDetalhe.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using rtl::Variant;

namespace {

// Shows the warning and then raises the silent abort, so the calling handler stops at that point
// and no later step runs.
void Aviso(const String& texto) {
    MessageDlg(texto, mtWarning, TMsgDlgButtons{mbOK}, 0);
    rtl::Abort();
}

// The query has no owner, so the unique_ptr is its only holder and frees it when the caller's
// scope ends.
std::unique_ptr<db::TQuery> Consulta(const String& sql) {
    return std::unique_ptr<db::TQuery>(NovaConsulta(nullptr, "Q_Manutencao", sql));
}

}  // namespace

TF_FichaTecnicaManutencao::TF_FichaTecnicaManutencao(rtl::TComponent* owner) : TF_Single_Form5(owner) {
    SetName("F_FichaTecnicaManutencao");
    Caption = "Manutenção Ficha Técnica";
    Width = 700;
    Height = 520;

    auto* topo = NewControl<TPanel>(this, this, "pnlCodigos");
    topo->Align = alTop;
    topo->Height = 120;
    gbOrigem = NewControl<TGroupBox>(this, topo, "gbOrigem");
    gbOrigem->Caption = "Origem";
    rbComponente = NewControl<TRadioButton>(this, gbOrigem, "rbComponente");
    rbComponente->Caption = "Componente";
    rbMaterial = NewControl<TRadioButton>(this, gbOrigem, "rbMaterial");
    rbMaterial->Caption = "Material";
    rbComponente->OnClick = [this](rtl::TComponent* s) { rbComponenteClick(s); };
    rbMaterial->OnClick = [this](rtl::TComponent* s) { rbMaterialClick(s); };

    // Builds the label, numeric field, search button and description label for one code, writing
    // each control into the member passed by reference. Both the button and F3 in the field open
    // the search for that same field.
    auto codigo = [&](const char* rotulo, const char* nome, const char* botao, const char* descricao, TLabel*& tipo,
                      framework::TNumEdit*& campo, TSpeedButton*& pesquisa, TLabel*& texto) {
        tipo = NewControl<TLabel>(this, topo, rotulo);
        campo = NewControl<framework::TNumEdit>(this, topo, nome);
        campo->SetDecimals(0);
        campo->SetShowSeparator(true);
        tipo->SetFocusControl(campo);
        pesquisa = NewControl<TSpeedButton>(this, topo, botao);
        pesquisa->Caption = "...";
        texto = NewControl<TLabel>(this, topo, descricao);
        // The lambdas capture this copy of the field pointer, not the reference parameter, because
        // the reference only names the member during construction.
        framework::TNumEdit* c = campo;
        pesquisa->OnClick = [this, c](rtl::TComponent*) { Pesquisa(c); };
        campo->OnKeyDown = [this, c](rtl::TComponent*, Word& Key, TShiftState) {
            if (Key == VK_F3) Pesquisa(c);
        };
    };
    codigo("lblTipoOrigem", "edtOrigem", "btnOrigem", "lblDescricaoOrigem", lblTipoOrigem, edtOrigem, btnOrigem,
           lblDescricaoOrigem);
    codigo("lblTipoDestino", "edtDestino", "btnDestino", "lblDescricaoDestino", lblTipoDestino, edtDestino, btnDestino,
           lblDescricaoDestino);
    edtOrigem->OnExit = [this](rtl::TComponent* s) { edtOrigemExit(s); };
    edtDestino->OnExit = [this](rtl::TComponent* s) { edtDestinoExit(s); };
    btnLocalizar = BotaoFicha(this, topo, "btnLocalizar", "&Localizar", [this](rtl::TComponent* s) { btnLocalizarClick(s); });

    // The union returns the sheets that use the code either as a component or as a material.
    // btnLocalizarClick binds 0 to the parameter of the kind not chosen, so only one half can
    // match. A sheet appears once for each matching item.
    Q_Fichas = NovaConsulta(this, "Q_Fichas",
                            "select 0 selecionado, f.id_ficha_tecnica, f.descricao, f.codigo_unidade_medida,\n"
                            "       f.codigo_ficha_tecnica\n"
                            "  from torel_pcp.ficha_tecnica f, torel_pcp.ficha_tecnica_item i\n"
                            " where i.id_ficha_tecnica = f.id_ficha_tecnica\n"
                            "   and i.id_ficha_tecnica_componente = :id_ficha_tecnica\n"
                            "union all\n"
                            "select 0 selecionado, f.id_ficha_tecnica, f.descricao, f.codigo_unidade_medida,\n"
                            "       f.codigo_ficha_tecnica\n"
                            "  from torel_pcp.ficha_tecnica f, torel_pcp.ficha_tecnica_item i\n"
                            " where i.id_ficha_tecnica = f.id_ficha_tecnica\n"
                            "   and i.codigo_material = :codigo_material\n"
                            " order by codigo_ficha_tecnica");
    // Cached updates keep the SELECIONADO ticks in memory. The update object lets the dataset
    // accept edits without any SQL behind them.
    Q_Fichas->SetCachedUpdates(true);
    // The tick lives in the cache alone: nothing of it is ever written.
    UPD_Fichas = new db::TUpdateSQL(this);
    UPD_Fichas->SetName("UPD_Fichas");
    Q_Fichas->SetUpdateObject(UPD_Fichas);
    DS_Fichas = new db::TDataSource(this);
    DS_Fichas->SetName("DS_Fichas");
    DS_Fichas->SetDataSet(Q_Fichas);

    auto* rodape = NewControl<TPanel>(this, this, "pnlSelecao");
    rodape->Align = alBottom;
    // The mark-all, unmark-all and invert buttons toggle SELECIONADO on Q_Fichas. They come with
    // the progress bar that confirmation advances.
    const TBotoesMarcacao marcacao = CriaBotoesMarcacao(this, rodape, Q_Fichas, "SELECIONADO", "CODIGO_FICHA_TECNICA");
    btnSelecionarTodos = marcacao.btnSelecionarTodos;
    btnDesmarcarTodos = marcacao.btnDesmarcarTodos;
    btnInverterSelecao = marcacao.btnInverterSelecao;
    ProgressBar1 = marcacao.ProgressBar1;
    btnConfirmar = BotaoFicha(this, rodape, "btnConfirmar", "&Confirmar", [this](rtl::TComponent* s) { btnConfirmarClick(s); });

    auto* fichas = NewControl<TGroupBox>(this, this, "gbFichas");
    fichas->Caption = "Fichas";
    fichas->Align = alClient;
    cxGridFichas = NewControl<TcxGrid>(this, fichas, "cxGridFichas");
    cxGridFichas->Align = alClient;
    DBTVFichas = new TcxGridDBTableView(this);
    DBTVFichas->SetName("DBTVFichas");
    DBTVFichas->DataController.SetDataSource(DS_Fichas);
    DBTVFichas->OptionsView.GroupByBox = false;
    DBTVFichas->OptionsData.Inserting = false;
    DBTVFichas->OptionsData.Deleting = false;
    DBTVFichasSELECIONADO = ColunaMarcacao(DBTVFichas, "SELECIONADO", "...");
    ColunaFicha(DBTVFichas, "CODIGO_FICHA_TECNICA", "Código");
    ColunaFicha(DBTVFichas, "DESCRICAO", "Descrição");
    ColunaFicha(DBTVFichas, "CODIGO_UNIDADE_MEDIDA", "Und");
    ColunaFicha(DBTVFichas, "ID_FICHA_TECNICA", "ID")->Visible = false;
    cxGridFichas->AddLevel()->SetGridView(DBTVFichas);
}

void TF_FichaTecnicaManutencao::FormShow(rtl::TComponent* Sender) {
    TF_Single_Form5::FormShow(Sender);
    rbComponente->SetChecked(true);
    // Checking the radio button and calling EscolheTipo resets both codes and labels to the
    // component kind. Zeroing vMaterialOrigemOld afterwards makes the next non-zero origin always
    // trigger a locate.
    EscolheTipo(rbComponente);
    vMaterialOrigemOld = 0;
}

// Switching kind clears both codes, because a component code and a material code are never
// interchangeable.
void TF_FichaTecnicaManutencao::EscolheTipo(TRadioButton* escolhido) {
    lblTipoOrigem->Caption = escolhido->Caption;
    lblTipoDestino->Caption = escolhido->Caption;
    edtOrigem->SetValue(0);
    edtDestino->SetValue(0);
    lblDescricaoOrigem->Caption = "";
    lblDescricaoDestino->Caption = "";
}

void TF_FichaTecnicaManutencao::rbComponenteClick(rtl::TComponent*) {
    if (rbComponente->Checked()) EscolheTipo(rbComponente);
}

void TF_FichaTecnicaManutencao::rbMaterialClick(rtl::TComponent*) {
    if (rbMaterial->Checked()) EscolheTipo(rbMaterial);
}

void TF_FichaTecnicaManutencao::Pesquisa(framework::TNumEdit* campo) {
    framework::FocaControle(campo);
    const String sql = Componente()
                           ? "SELECT id_ficha_tecnica \"Código\", descricao \"Descrição\" FROM TOREL_PCP.FICHA_TECNICA "
                             "WHERE tipo = 'C'"
                           : "SELECT codigo_material \"Código\", nome \"Descrição\" FROM TOREL_MAT.MATERIAL";
    // A Null result means nothing was chosen, and the field keeps its value.
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(sql, 1, 2, 3, framework::pgWordSearch, "");
    if (escolhido.IsNull()) return;
    campo->SetValue(rtl::StrToFloat(rtl::VarToStr(escolhido)));
    // The exit handler is called directly because the field does not lose focus here. This
    // validates the code and, for the origin, reloads the sheets.
    if (campo == edtOrigem)
        edtOrigemExit(campo);
    else
        edtDestinoExit(campo);
}

// Looks up the description in the sheet table or the material table, by code, according to the
// chosen kind.
bool TF_FichaTecnicaManutencao::Descreve(framework::TNumEdit* campo, TLabel* rotulo) {
    const Variant codigo(campo->Value());
    const Variant descricao =
        Componente() ? framework::RetornaValorCampo("torel_pcp.ficha_tecnica", "descricao", "id_ficha_tecnica", "", codigo)
                     : framework::RetornaValorCampo("torel_mat.material", "nome", "codigo_material", "", codigo);
    if (!descricao.IsNull()) {
        rotulo->Caption = rtl::VarToStr(descricao);
        return true;
    }
    MessageDlg(Componente() ? "Componente não Encontrado!" : "Material não Encontrado!", mtWarning,
               TMsgDlgButtons{mbOK}, 0);
    framework::FocaControle(campo);
    campo->SetValue(0);
    rotulo->Caption = "";
    return false;
}

void TF_FichaTecnicaManutencao::edtOrigemExit(rtl::TComponent*) {
    // A zero origin is allowed and only clears the label. The sheet list keeps whatever was last
    // loaded.
    if (edtOrigem->Value() == 0) {
        lblDescricaoOrigem->Caption = "";
        return;
    }
    if (!Descreve(edtOrigem, lblDescricaoOrigem)) {
        // Resetting the last located origin makes the next valid code reload the sheets, even if
        // it equals the one loaded before.
        vMaterialOrigemOld = 0;
        rtl::Abort();
    }
    // The sheets reload only when the code changed. For example, leaving the field twice with 150
    // queries once.
    if (edtOrigem->Value() != vMaterialOrigemOld) btnLocalizarClick(edtOrigem);
}

void TF_FichaTecnicaManutencao::edtDestinoExit(rtl::TComponent*) {
    if (edtDestino->Value() == 0) {
        lblDescricaoDestino->Caption = "";
        return;
    }
    if (!Descreve(edtDestino, lblDescricaoDestino)) rtl::Abort();
}

void TF_FichaTecnicaManutencao::btnLocalizarClick(rtl::TComponent*) {
    const double origem = edtOrigem->Value();
    Q_Fichas->Close();
    // Only the parameter of the chosen kind gets the origin. The other gets 0, so that half of the
    // union stays empty.
    Q_Fichas->ParamByName("id_ficha_tecnica")->SetAsFloat(Componente() ? origem : 0);
    Q_Fichas->ParamByName("codigo_material")->SetAsFloat(Componente() ? 0 : origem);
    Q_Fichas->Open();
    ProgressBar1->Position = 0;
    // Records the origin the grid now shows. edtOrigemExit compares against this value.
    vMaterialOrigemOld = origem;
}

void TF_FichaTecnicaManutencao::Substitui(double ficha, const String& codigoFicha, double origem, double destino) {
    // Each refusal throws with the sheet's code attached. This ends the loop in btnConfirmarClick,
    // and its catch shows the message.
    auto recusa = [&](const String& texto) {
        throw rtl::Exception(texto + " (Ficha Técnica " + codigoFicha + ")");
    };
    if (Componente()) {
        // ComponenteContemFicha and UnidadeDoComponente decide whether the new component would
        // contain this sheet and which unit it has. An empty unit refuses the component.
        if (ComponenteContemFicha(destino, ficha))
            recusa("Componente inválido! O componente não poder ser igual à Ficha Técnica !");
        const std::optional<String> unidade = UnidadeDoComponente(destino);
        if (!unidade) recusa("Componente inválido !");
        // Every replaced item keeps its unit: the new component must take it.
        auto unidades = Consulta(
            "select count(1) total from torel_pcp.ficha_tecnica_item i\n"
            " where i.id_ficha_tecnica = :id_ficha_tecnica\n"
            "   and i.id_ficha_tecnica_componente = :codigo_origem\n"
            "   and nvl(i.codigo_unidade_medida, ' ') <> nvl(:unidade_destino, ' ')\n"
            "   and not exists (select 1 from torel_pcp.ficha_tecnica_unidade u\n"
            "                    where u.id_ficha_tecnica = :codigo_destino\n"
            "                      and u.codigo_unidade_medida = i.codigo_unidade_medida)");
        unidades->ParamByName("id_ficha_tecnica")->SetAsFloat(ficha);
        unidades->ParamByName("codigo_origem")->SetAsFloat(origem);
        unidades->ParamByName("unidade_destino")->SetAsString(*unidade);
        unidades->ParamByName("codigo_destino")->SetAsFloat(destino);
        unidades->Open();
        if (unidades->FieldByName("TOTAL")->AsInteger() != 0) recusa("Unidade medida inválida para este componente !");
    }
    // One statement changes every item of the sheet that holds the origin, whatever its row in the
    // grid.
    auto executa = Consulta(Componente() ? "update torel_pcp.ficha_tecnica_item i\n"
                                           "   set id_ficha_tecnica_componente = :codigo_destino\n"
                                           " where i.id_ficha_tecnica = :id_ficha_tecnica\n"
                                           "   and i.id_ficha_tecnica_componente = :codigo_origem"
                                         : "update torel_pcp.ficha_tecnica_item i\n"
                                           "   set codigo_material = :codigo_destino\n"
                                           " where i.id_ficha_tecnica = :id_ficha_tecnica\n"
                                           "   and i.codigo_material = :codigo_origem");
    executa->ParamByName("codigo_destino")->SetAsFloat(destino);
    executa->ParamByName("id_ficha_tecnica")->SetAsFloat(ficha);
    executa->ParamByName("codigo_origem")->SetAsFloat(origem);
    executa->ExecSQL();
}

void TF_FichaTecnicaManutencao::btnConfirmarClick(rtl::TComponent*) {
    if (MessageDlg("Deseja Alterar os Registros Selecionados?", mtConfirmation, mbYesNo, 0) != mrYes) return;
    const double origem = edtOrigem->Value(), destino = edtDestino->Value();
    // The order decides the message: with both codes 0, the user sees the "destination equals
    // origin" warning first.
    if (destino == origem) Aviso("Atenção! O Destino esta Igual a Origem.");
    if (destino == 0) Aviso("Atenção! É Necessário Informar um Destino.");
    if (!Q_Fichas->Active() || Q_Fichas->IsEmpty()) Aviso("É Necessário Selecionar um Registro!");
    try {
        // Rows are read in grid order. A sheet is replaced only on its first ticked row, because
        // the set's insert succeeds only once per ID.
        Q_Fichas->Database()->RunCommitted([&] {
            // A sheet listed once per item is replaced whole the first time.
            std::set<double> feitas;
            int indice = 0;
            for (Q_Fichas->First(); !Q_Fichas->Eof(); Q_Fichas->Next(), ++indice) {
                const double ficha = Q_Fichas->FieldByName("ID_FICHA_TECNICA")->AsFloat();
                if (Q_Fichas->FieldByName("SELECIONADO")->AsInteger() == 1 && feitas.insert(ficha).second)
                    Substitui(ficha, Q_Fichas->FieldByName("CODIGO_FICHA_TECNICA")->AsString(), origem, destino);
                // The bar follows the row index of every row, ticked or not.
                ProgressBar1->Position = indice;
            }
        });
        // Relocating uses the same origin, so the sheets just changed no longer list that item.
        btnLocalizarClick(btnConfirmar);
    } catch (const std::exception& e) {
        MessageDlg("Erro:" + framework::TextoDoErro(e), mtError, TMsgDlgButtons{mbOK}, 0);
    }
}

}  // namespace products
