/*
 * Edits the family row of the data source it is given, which is the family list query. The
 * constructor builds every control through local helpers that bind each one to its field.
 * LigaCodigo wires each code edit to its search button, its exit lookup and the F3 key. A search
 * writes the chosen code and then runs the edit's exit handler, which fills the description or
 * refuses the code. After a commit, EnviaFamiliaWebHooks publishes a family that the list marked
 * for publication, if the integration is enabled, and then clears the mark.
 */
#include "products/families/U_Familia_Detalhe.h"

#include <memory>

#include "framework/C_PesquisaGlobal.h"
#include "framework/U_TOREL.h"
#include "integration/Webhooks.API.Familia.h"
#include "integration/Webhooks.Publicacao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"

namespace products {

using namespace ui;
using rtl::Variant;

TF_Familia_Detalhe* F_Familia_Detalhe = nullptr;

namespace {

void Informa(const String& texto) { MessageDlg(texto, mtInformation, {mbOK}, 0); }

}  // namespace

TF_Familia_Detalhe::TF_Familia_Detalhe(rtl::TComponent* owner, db::TDataSource* dados) : TF_DetailGrid2(owner) {
    SetName("F_Familia_Detalhe");
    Caption = "Detalhes Família";
    TextosConflito = {
        "Esta família foi alterada por outro usuário. Feche a janela e abra-a novamente.",
        "Esta família não existe mais: foi excluída por outro usuário. A lista foi lida novamente.",
    };

    // One generic helper serves every control type. A TDBEdit gets its own label that focuses it;
    // check boxes and radio groups carry the caption themselves.
    auto campo = [&]<class T>(T*& controle, TWinControl* pai, const char* nome, const char* rotulo, const char* field) {
        controle = NewControl<T>(this, pai, nome);
        controle->SetDataSource(dados);
        controle->SetDataField(field);
        if constexpr (std::is_same_v<T, TDBEdit>) {
            auto* l = NewControl<TLabel>(this, pai, String("lbl_") + nome);
            l->Caption = rotulo;
            l->SetFocusControl(controle);
        } else {
            controle->Caption = rotulo;
        }
    };
    auto botao = [&](TSpeedButton*& b, TWinControl* pai, const char* nome) {
        b = NewControl<TSpeedButton>(this, pai, nome);
        b->Caption = "...";
    };
    auto checkBox = [&](TDBCheckBox*& c, TWinControl* pai, const char* nome, const char* rotulo, const char* field) {
        campo(c, pai, nome, rotulo, field);
        // "1" and "0" match the numeric defaults the list sets on insert, such as aplicacao_direta
        // 0 and imprime_inventario 1.
        c->ValueChecked = "1";
        c->ValueUnchecked = "0";
    };
    auto radio = [&](TDBRadioGroup*& r, TWinControl* pai, const char* nome, const char* rotulo, const char* field,
                     std::initializer_list<std::pair<const char*, const char*>> itens) {
        campo(r, pai, nome, rotulo, field);
        // Texts and values are added in pairs, so index i shows one and stores the other; for
        // example, "Compra Direta" stores "DI".
        for (const auto& [texto, valor] : itens) {
            r->Items.Add(texto);
            r->Values.Add(valor);
        }
    };

    // Code and name sit outside the page control, so they stay visible when the general tab is
    // hidden.
    campo(DBEdit12, this, "DBEdit12", "Código", "CODIGO_FAMILIA");
    campo(DBEdit2, this, "DBEdit2", "Descrição", "NOME");
    PageControl1 = NewControl<TPageControl>(this, this, "PageControl1");
    TabGeral = NewControl<TTabSheet>(this, PageControl1, "TabGeral");
    TabGeral->Caption = "Geral";
    TabInformacoesIniciais = NewControl<TTabSheet>(this, PageControl1, "TabInformacoesIniciais");
    TabInformacoesIniciais->Caption = "Informações Iniciais";
    checkBox(DBCheckBox4, TabGeral, "DBCheckBox4", "Imprimir Registro Inventário", "IMPRIME_INVENTARIO");
    checkBox(DBCheckBox5, TabGeral, "DBCheckBox5", "Informa Lote Validade na Compra", "LOTE_VALIDADE_COMPRA");

    GroupBox1 = NewControl<TGroupBox>(this, TabInformacoesIniciais, "GroupBox1");
    GroupBox1->Caption = "Dados Básicos";
    campo(DBEdit4, GroupBox1, "DBEdit4", "Identificação", "CODIGO_IDENTIFICACAO");
    botao(b_identificacao, GroupBox1, "b_identificacao");
    campo(DBEdit5, GroupBox1, "DBEdit5", "Almoxarifado", "CODIGO_ALMOXARIFADO");
    botao(b_almoxarifado, GroupBox1, "b_almoxarifado");
    campo(DBEdit6, GroupBox1, "DBEdit6", "Unidade Medida", "CODIGO_UNIDADE_MEDIDA");
    botao(b_unidade, GroupBox1, "b_unidade");
    campo(DBEdit10, GroupBox1, "DBEdit10", "Lead Time", "LEAD_TIME");
    radio(DBRadioGroup1, GroupBox1, "DBRadioGroup1", "Forma Compra", "FORMA_COMPRA",
          {{"Processo de Compra", "PC"}, {"Compra Direta", "DI"}, {"Ambos", "A"}});
    radio(DBRadioGroup2, GroupBox1, "DBRadioGroup2", "Classificação", "CLASSIFICACAO_XYZ",
          {{"X", "X"}, {"Y", "Y"}, {"Z", "Z"}});
    campo(DBEdit1, GroupBox1, "DBEdit1", "Marca", "CODIGO_MARCA");
    botao(b_marca, GroupBox1, "b_marca");
    campo(edtTipoEFD, GroupBox1, "edtTipoEFD", "Tipo EFD", "CODIGO_TIPO_EFD");
    botao(btnTipoEFD, GroupBox1, "btnTipoEFD");
    checkBox(DBCheckBox1, GroupBox1, "DBCheckBox1", "Aplicação Direta", "APLICACAO_DIRETA");

    GroupBox2 = NewControl<TGroupBox>(this, TabInformacoesIniciais, "GroupBox2");
    GroupBox2->Caption = "Dados Básicos para Produto";
    campo(edtLinha, GroupBox2, "edtLinha", "Linha", "CODIGO_LINHA");
    botao(b_Linha, GroupBox2, "b_Linha");
    campo(edtGrupoICMS, GroupBox2, "edtGrupoICMS", "Grupo ICMS", "CODIGO_GRUPO_ICMS");
    botao(btnGrupoICMS, GroupBox2, "btnGrupoICMS");
    // The species of volume is typed: it has no search and no lookup.
    campo(edtEspecieVolume, GroupBox2, "edtEspecieVolume", "Espécie Volume", "ESPECIE_VOLUME");

    using F = TF_Familia_Detalhe;
    LigaCodigo(DBEdit4, b_identificacao, false, &F::b_identificacaoClick, &F::DBEdit4Exit);
    LigaCodigo(DBEdit5, b_almoxarifado, false, &F::b_almoxarifadoClick, &F::DBEdit5Exit);
    LigaCodigo(DBEdit6, b_unidade, false, &F::b_unidadeClick, &F::DBEdit6Exit);
    LigaCodigo(DBEdit1, b_marca, false, &F::b_marcaClick, &F::DBEdit1Exit);
    LigaCodigo(edtTipoEFD, btnTipoEFD, false, &F::btnTipoEFDClick, &F::edtTipoEFDExit);
    LigaCodigo(edtGrupoICMS, btnGrupoICMS, false, &F::btnGrupoICMSClick, &F::edtGrupoICMSExit);
    // Only the line edit passes true, so F3 opens its search even while the button is disabled.
    LigaCodigo(edtLinha, b_Linha, true, &F::b_LinhaClick, &F::edtLinhaExit);
    PageControl1->SetActivePage(TabGeral);
}

void TF_Familia_Detalhe::LigaCodigo(TDBEdit* edit, TSpeedButton* botao, bool semTesteHabilitado,
                                    void (TF_Familia_Detalhe::*clique)(rtl::TComponent*),
                                    void (TF_Familia_Detalhe::*saida)(rtl::TComponent*)) {
    botao->OnClick = [this, clique](rtl::TComponent* s) { (this->*clique)(s); };
    edit->OnExit = [this, saida](rtl::TComponent* s) { (this->*saida)(s); };
    edit->OnKeyDown = [botao, semTesteHabilitado](rtl::TComponent*, Word& Key, TShiftState) {
        // For the other edits, F3 clicks only an enabled button.
        if (Key == VK_F3 && (semTesteHabilitado || botao->Enabled())) botao->Click();
    };
}

// Every field access goes through MainTable, the dataset of the data source the window edits.
db::TField* TF_Familia_Detalhe::Campo(const char* nome) const { return MainTable->FieldByName(nome); }

void TF_Familia_Detalhe::FormShow(rtl::TComponent* Sender) {
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
    // When completion mode hid the general tab, the window opens on the initial data instead.
    PageControl1->SetActivePage(TabGeral->TabVisible ? TabGeral : TabInformacoesIniciais);
    // The hook is assigned again on each show and runs after each commit; true means a deletion.
    OnCommit = [this](bool exclusao) { EnviaFamiliaWebHooks(exclusao); };
}

void TF_Familia_Detalhe::FormClose(rtl::TComponent* Sender, TCloseAction& Action) {
    // The question comes first, so a rename saved by answering Yes is
    // published; a window kept open keeps what is due.
    TF_DetailGrid2::FormClose(Sender, Action);
    // Closing resets both marks, so a later show never publishes a family on stale flags.
    if (Action == caNone) return;
    Tipo_Operacao = "N";
    EnviaWebHooks = "N";
}

// ---------------------------------------------------------------- searches

void TF_Familia_Detalhe::Pesquisa(TDBEdit* edit, std::initializer_list<const char*> sql, bool palavra, const char* campo) {
    framework::FocaControle(edit);
    auto* pesquisa = framework::F_PesquisaGlobal;
    pesquisa->Query->SQL.Clear();
    for (const char* linha : sql) pesquisa->Query->SQL.Add(linha);
    // Each search SQL lists the description or name first and the code second, so column 2 is the
    // code that is returned.
    pesquisa->ResultField = 2;
    // Word search is used only for the warehouse search, whose SQL has the :wordsearch parameter.
    pesquisa->WordSearch = palavra;
    const Variant escolhido = pesquisa->Open();
    // A cancelled search, or a row no longer being edited, changes nothing.
    if (escolhido.IsNull() || !Editando()) return;
    Campo(campo)->SetValue(escolhido);
    // The exit handler is called directly, so a picked code is resolved just as a typed one is.
    edit->OnExit(edit);
}

void TF_Familia_Detalhe::b_identificacaoClick(rtl::TComponent*) {
    Pesquisa(DBEdit4, {"select descricao \"Descrição\", codigo_identificacao \"Código\" from torel_mat.identificacao "},
             false, "codigo_identificacao");
}

void TF_Familia_Detalhe::b_almoxarifadoClick(rtl::TComponent*) {
    Pesquisa(DBEdit5,
             {"select Nome \"Nome\", codigo_almoxarifado \"Código\" from torel_mat.v_almoxarifado ",
              " WHERE Nome like :wordsearch  "},
             true, "codigo_almoxarifado");
}

void TF_Familia_Detalhe::b_unidadeClick(rtl::TComponent*) {
    Pesquisa(DBEdit6, {"select descricao \"Descrição\", codigo_unidade_medida \"Código\" from torel_mat.unidade_medida "},
             false, "codigo_unidade_medida");
}

void TF_Familia_Detalhe::b_marcaClick(rtl::TComponent*) {
    Pesquisa(DBEdit1, {"select descricao \"Descrição\", codigo_marca \"Código\" from torel_mat.marca "}, false,
             "codigo_marca");
}

void TF_Familia_Detalhe::btnTipoEFDClick(rtl::TComponent*) {
    Pesquisa(edtTipoEFD,
             {"SELECT T.DESCRICAO \"Descrição\", T.CODIGO_TIPO_EFD \"Código\" FROM TOREL_FIS.TIPO_ITEM_EFD T ORDER BY "
              "T.DESCRICAO ASC"},
             false, "CODIGO_TIPO_EFD");
}

void TF_Familia_Detalhe::btnGrupoICMSClick(rtl::TComponent*) {
    Pesquisa(edtGrupoICMS,
             {"SELECT G.DESCRICAO \"Descrição\", G.CODIGO_GRUPO_ICMS \"Código\" FROM TOREL_VEN.GRUPO_ICMS G ORDER BY "
              "DESCRICAO ASC"},
             false, "CODIGO_GRUPO_ICMS");
}

void TF_Familia_Detalhe::b_LinhaClick(rtl::TComponent*) {
    Pesquisa(edtLinha, {"SELECT descricao \"Descrição\", Codigo_Linha \"Código\" ", "FROM TOREL_VEN.Linha"}, false,
             "CODIGO_LINHA");
}

// ---------------------------------------------------------------- lookups

void TF_Familia_Detalhe::DBEdit4Exit(rtl::TComponent*) {
    if (!Editando()) return;
    Campo("descricao_identificacao")
        ->SetValue(framework::RetornaValorCampo("Torel_Mat.Identificacao", "descricao", "codigo_identificacao", "",
                                                Campo("codigo_identificacao")->Value()));
}

void TF_Familia_Detalhe::DBEdit5Exit(rtl::TComponent*) {
    // A null or zero code reads as 0 and skips the lookup, leaving the name as it was.
    if (!Editando() || Campo("codigo_almoxarifado")->AsFloat() == 0) return;
    const Variant nome = framework::RetornaValorCampo("Torel_Mat.v_Almoxarifado", "nome", "codigo_almoxarifado", "",
                                                      Campo("codigo_almoxarifado")->Value());
    // An unknown or inactive warehouse clears both fields, and Abort stops the handler before the
    // name is set.
    if (nome.IsNull()) {
        Informa("Almoxarifado não cadastrado ou inativo no Sistema!");
        Campo("nome_almoxarifado")->Clear();
        Campo("codigo_almoxarifado")->Clear();
        rtl::Abort();
    }
    Campo("nome_almoxarifado")->SetValue(nome);
}

void TF_Familia_Detalhe::DBEdit6Exit(rtl::TComponent*) {
    if (!Editando()) return;
    Campo("descricao_unidade_medida")
        ->SetValue(framework::RetornaValorCampo("Torel_Mat.Unidade_Medida", "descricao", "codigo_unidade_medida", "",
                                                Variant(Campo("codigo_unidade_medida")->AsString())));
}

void TF_Familia_Detalhe::DBEdit1Exit(rtl::TComponent*) {
    if (!Editando()) return;
    Campo("descricao_marca")
        ->SetValue(framework::RetornaValorCampo("Torel_Mat.Marca", "descricao", "codigo_marca", "",
                                                Campo("codigo_marca")->Value()));
}

namespace {

// The code of a looked-up row typed into CODIGO: an empty code clears the
// stored key (CHAVE) and the description; a code that is found gives both;
// one that is not is refused with NAOACHADO, both cleared, the focus back.
void ResolveCodigo(db::TDataSet& dados, const char* tabela, const char* codigo, const char* chave,
                   const char* descricao, const char* naoAchado, TControl* edit) {
    const String texto = dados.FieldByName(codigo)->AsString();
    if (texto.empty()) {
        dados.FieldByName(descricao)->Clear();
        dados.FieldByName(chave)->Clear();
        return;
    }
    // Fetches the key and the description in one lookup by the typed code. For Tipo EFD, a found
    // CODIGO_TIPO_EFD fills ID_TIPO_ITEM_EFD and DESCRICAO_TIPO_ITEM_EFD.
    auto registro =
        framework::RetornaRegistro(tabela, String(chave) + ", DESCRICAO", codigo, "", Variant(texto));
    if (!registro) {
        Informa(naoAchado);
        dados.FieldByName(chave)->Clear();
        dados.FieldByName(descricao)->Clear();
        framework::FocaControle(edit);
        rtl::Abort();
    }
    // The key is written as text, through SetAsString.
    dados.FieldByName(chave)->SetAsString(registro->ParamByName(chave)->AsString());
    dados.FieldByName(descricao)->SetAsString(registro->ParamByName("DESCRICAO")->AsString());
}

}  // namespace

void TF_Familia_Detalhe::edtTipoEFDExit(rtl::TComponent*) {
    if (!Editando()) return;
    ResolveCodigo(*MainTable, "TOREL_FIS.TIPO_ITEM_EFD", "CODIGO_TIPO_EFD", "ID_TIPO_ITEM_EFD", "DESCRICAO_TIPO_ITEM_EFD",
                  "Tipo EFD não localizado!", edtTipoEFD);
}

void TF_Familia_Detalhe::edtGrupoICMSExit(rtl::TComponent*) {
    if (!Editando()) return;
    ResolveCodigo(*MainTable, "TOREL_VEN.GRUPO_ICMS", "CODIGO_GRUPO_ICMS", "SEQUENCIAL_GRUPO_ICMS",
                  "DESCRICAO_GRUPO_ICMS", "Grupo ICMS não localizado!", edtGrupoICMS);
}

void TF_Familia_Detalhe::edtLinhaExit(rtl::TComponent*) {
    if (!Editando()) return;
    // Reads the edit's trimmed text, not the field's value.
    const String texto = rtl::Trim(edtLinha->Text());
    if (texto.empty()) {
        // A blank line clears the code, the description and the stored sequence together.
        for (const char* c : {"CODIGO_LINHA", "DESCRICAO_LINHA", "SEQUENCIAL_LINHA"}) Campo(c)->Clear();
        return;
    }
    // An unknown line shows no description and stores line 0.
    auto linha = framework::RetornaRegistro("TOREL_VEN.LINHA", "SEQUENCIAL_LINHA, DESCRICAO", "CODIGO_LINHA", "",
                                            Variant(texto));
    Campo("DESCRICAO_LINHA")->SetAsString(linha ? linha->ParamByName("DESCRICAO")->AsString() : String());
    Campo("SEQUENCIAL_LINHA")->SetAsString(linha ? linha->ParamByName("SEQUENCIAL_LINHA")->AsString() : String("0"));
}

// ---------------------------------------------------------------- publication

void TF_Familia_Detalhe::EnviaFamiliaWebHooks(bool Exclusao) {
    // Deletions never publish, and there is nothing to publish without a dataset.
    if (Exclusao || !MainTable) return;
    if (Tipo_Operacao != "I" && Tipo_Operacao != "U") return;
    if (EnviaWebHooks != "S") return;
    if (!framework::RecursoIntegracaoHabilitado(integration::kApiWebhooks, "Familia")) return;
    integration::ExigePublicacao([this] {
        std::unique_ptr<integration::TFamilia> familia(new integration::TFamilia(nullptr));
        // The global points at this instance only while the call runs.
        integration::Familia = familia.get();
        // TLimpa is declared after familia, so it is destroyed first: the global is cleared on
        // return or on an exception, before the object is freed.
        struct TLimpa {
            ~TLimpa() { integration::Familia = nullptr; }
        } limpa;
        // Sends the family's code, the operation marked by the list, and "N".
        return familia->Post_Familia(Campo("codigo_familia")->AsString(), Tipo_Operacao, "N");
    });
    // The mark is cleared only when ExigePublicacao returns.
    EnviaWebHooks = "N";
}

}  // namespace products
