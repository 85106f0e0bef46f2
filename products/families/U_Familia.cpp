/*
 * Lists the families and owns the single family detail window, which edits the list's current row.
 * The list query joins each family to its lookup descriptions and is saved with cached updates
 * through statements built from one column list. After an insert, a new row gets a sequence code
 * and its defaults. Before a post, the required fields are checked in order when the configuration
 * enables it, and a new or renamed family is marked for publication in the detail window.
 * ValidarAbrirModoEdicao narrows the query to one family and, if it is incomplete, opens the
 * detail window limited to its initial data.
 */
#include "products/families/U_Familia.h"

#include <utility>

#include "framework/U_TOREL.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "products/families/U_Familia_Detalhe.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using rtl::Variant;

namespace {

// The (+) outer joins keep families whose lookups are empty or unknown. The joined description
// columns are not in kColunas, so they are shown but never written.
const char* const kSqlFamilia =
    "SELECT F.*\n"
    "      ,A.NOME NOME_ALMOXARIFADO\n"
    "      ,I.DESCRICAO DESCRICAO_IDENTIFICACAO\n"
    "      ,U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA\n"
    "      ,M.DESCRICAO    DESCRICAO_MARCA\n"
    "      ,L.CODIGO_LINHA\n"
    "      ,L.DESCRICAO DESCRICAO_LINHA\n"
    "      ,G.CODIGO_GRUPO_ICMS\n"
    "      ,G.DESCRICAO DESCRICAO_GRUPO_ICMS\n"
    "      ,T.CODIGO_TIPO_EFD\n"
    "      ,T.DESCRICAO DESCRICAO_TIPO_ITEM_EFD\n"
    "  FROM TOREL_MAT.FAMILIA F\n"
    "      ,TOREL_MAT.ALMOXARIFADO A\n"
    "      ,TOREL_MAT.IDENTIFICACAO I\n"
    "      ,TOREL_MAT.UNIDADE_MEDIDA U\n"
    "      ,TOREL_MAT.MARCA M\n"
    "      ,TOREL_VEN.LINHA L\n"
    "      ,TOREL_VEN.GRUPO_ICMS G\n"
    "      ,TOREL_FIS.TIPO_ITEM_EFD T\n"
    " WHERE F.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO(+)\n"
    "   AND F.CODIGO_IDENTIFICACAO = I.CODIGO_IDENTIFICACAO(+)\n"
    "   AND F.CODIGO_UNIDADE_MEDIDA = U.CODIGO_UNIDADE_MEDIDA(+)\n"
    "   AND F.CODIGO_MARCA = M.CODIGO_MARCA(+)\n"
    "   AND F.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA(+)\n"
    "   AND F.SEQUENCIAL_GRUPO_ICMS = G.SEQUENCIAL_GRUPO_ICMS(+)\n"
    "   AND F.ID_TIPO_ITEM_EFD = T.ID_TIPO_ITEM_EFD(+)\n"
    " ORDER BY L.CODIGO_LINHA";

// The stored columns, in the order of the statements.
const char* const kColunas[] = {"CODIGO_FAMILIA", "NOME", "CODIGO_ALMOXARIFADO", "CLASSIFICACAO_XYZ",
                                "CODIGO_IDENTIFICACAO", "APLICACAO_DIRETA", "LEAD_TIME", "CODIGO_UNIDADE_MEDIDA",
                                "FORMA_COMPRA", "CODIGO_MARCA", "TIPO_PRODUTO", "UTILIZA_PRODUTO", "SEQUENCIAL_LINHA",
                                "MARGEM_VENDA", "METODO_CONVERSAO_UNIDADE", "OBRIGATORIO_CONTROLE_COTA",
                                "IMPRIME_INVENTARIO", "LOTE_VALIDADE_COMPRA", "SEQUENCIAL_GRUPO_ICMS", "ESPECIE_VOLUME",
                                "ID_TIPO_ITEM_EFD"};

// Builds the three statements from kColunas. For the first two columns, colunas becomes "
// (CODIGO_FAMILIA\n  ,NOME\n" and the closing "  )" is added when the statement is assembled.
// CODIGO_FAMILIA is left out of the SET list because the UPDATE finds the row through
// OLD_CODIGO_FAMILIA.
void MontaGravacao(db::TUpdateSQL& upd) {
    String colunas, valores, atribuicoes;
    for (const char* c : kColunas) {
        const String coluna = c;
        colunas += (colunas.empty() ? "  (" : "  ,") + coluna + "\n";
        valores += (valores.empty() ? "  (:" : "  ,:") + coluna + "\n";
        if (coluna == "CODIGO_FAMILIA") continue;
        atribuicoes += (atribuicoes.empty() ? "  " : "  ,") + coluna + " = :" + coluna + "\n";
    }
    upd.InsertSQL.Add("INSERT INTO TOREL_MAT.FAMILIA");
    upd.InsertSQL.Add(colunas + "  )");
    upd.InsertSQL.Add("VALUES");
    upd.InsertSQL.Add(valores + "  )");
    upd.ModifySQL.Add("UPDATE TOREL_MAT.FAMILIA");
    upd.ModifySQL.Add("SET");
    upd.ModifySQL.Add(atribuicoes + " WHERE CODIGO_FAMILIA = :OLD_CODIGO_FAMILIA");
    upd.DeleteSQL.Add("delete from TOREL_MAT.FAMILIA");
    upd.DeleteSQL.Add("where");
    upd.DeleteSQL.Add("  CODIGO_FAMILIA = :OLD_CODIGO_FAMILIA");
}

// The fields a family needs when the registry is enabled, in the order they
// are checked, with the control each one focuses and its message.
struct TObrigatorio {
    const char* campo;
    // This is a pointer to member, so the table holds no window; it is resolved against
    // F_Familia_Detalhe only when a field is found empty.
    ui::TDBEdit* TF_Familia_Detalhe::*controle;
    const char* mensagem;
};
const TObrigatorio kObrigatorios[] = {
    {"CODIGO_IDENTIFICACAO", &TF_Familia_Detalhe::DBEdit4,
     "Atenção! É Obrigatório informar a Identificação. Por favor verifique!"},
    {"CODIGO_MARCA", &TF_Familia_Detalhe::DBEdit1, "Atenção! É Obrigatório informar a Marca. Por favor verifique!"},
    {"CODIGO_UNIDADE_MEDIDA", &TF_Familia_Detalhe::DBEdit6,
     "Atenção! É Obrigatório informar a Unidade Medida. Por favor verifique!"},
    {"CODIGO_ALMOXARIFADO", &TF_Familia_Detalhe::DBEdit5,
     "Atenção! É Obrigatório informar o Almoxarifado. Por favor verifique!"},
    {"CODIGO_TIPO_EFD", &TF_Familia_Detalhe::edtTipoEFD,
     "Atenção! É Obrigatório informar o Tipo EFD. Por favor verifique!"},
    {"CODIGO_LINHA", &TF_Familia_Detalhe::edtLinha, "Atenção! É Obrigatório informar a Linha Por favor verifique!"},
    {"CODIGO_GRUPO_ICMS", &TF_Familia_Detalhe::edtGrupoICMS,
     "Atenção! É Obrigatório informar o Grupo ICMS. Por favor verifique!"},
    {"ESPECIE_VOLUME", &TF_Familia_Detalhe::edtEspecieVolume,
     "Atenção! É Obrigatório informar a Espécie Volume. Por favor verifique!"},
};

// Only null or an empty string counts as empty, so a numeric 0, which reads as "0", passes.
bool Vazio(const db::TField* campo) { return campo->IsNull() || campo->AsString().empty(); }

}  // namespace

TF_Familia::TF_Familia(rtl::TComponent* owner) : TF_EntryGrid2(owner) {
    SetName("F_Familia");
    Caption = "Famílias";
    B_Novo->OnClick = [this](rtl::TComponent* s) { B_NovoClick(s); };

    Q_Familia = NovaConsulta(this, "Q_Familia", kSqlFamilia);
    // With cached updates, rows go to the database through the statements in Upd_Familia.
    Q_Familia->SetCachedUpdates(true);
    Upd_Familia = new db::TUpdateSQL(this);
    Upd_Familia->SetName("Upd_Familia");
    MontaGravacao(*Upd_Familia);
    Q_Familia->SetUpdateObject(Upd_Familia);
    Q_Familia->AfterInsert = [this](db::TDataSet* d) { Q_FamiliaAfterInsert(d); };
    Q_Familia->BeforePost = [this](db::TDataSet* d) { Q_FamiliaBeforePost(d); };
    DS_Familia = new db::TDataSource(this);
    DS_Familia->SetName("DS_Familia");
    DS_Familia->SetDataSet(Q_Familia);
    // The original text is kept so that ValidarAbrirModoEdicao can wrap it after it replaces the
    // query's SQL.
    SQLFamilia = Q_Familia->SQL.Text();

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->Align = alClient;
    DBGrid1->ReadOnly = true;
    DBGrid1->SetDataSource(DS_Familia);
    DBGrid1->OnDblClick = [this](rtl::TComponent* s) { DBGrid1DblClick(s); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
}

void TF_Familia::FormCreate(rtl::TComponent* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Familia;
    // One detail window serves the application and is created only when none exists yet; it edits
    // through DS_Familia, and so through Q_Familia.
    if (!F_Familia_Detalhe) F_Familia_Detalhe = CreateForm<TF_Familia_Detalhe>(Application, DS_Familia);
}

void TF_Familia::FormDestroy(rtl::TComponent* Sender) {
    TF_EntryGrid2::FormDestroy(Sender);
    // The global is cleared before Free, so no code reaches the window after it is freed.
    if (F_Familia_Detalhe) std::exchange(F_Familia_Detalhe, nullptr)->Free();
}

void TF_Familia::B_NovoClick(rtl::TComponent*) {
    // The operation is set before NovoRegistro, so the detail window knows it is inserting.
    F_Familia_Detalhe->Tipo_Operacao = "I";
    F_Familia_Detalhe->NovoRegistro(Q_Familia);
}

void TF_Familia::B_AlteraClick(rtl::TComponent* Sender) {
    TF_EntryGrid2::B_AlteraClick(Sender);
    // An empty list has no row to alter or delete.
    if (Q_Familia->IsEmpty()) return;
    F_Familia_Detalhe->Tipo_Operacao = "U";
    F_Familia_Detalhe->AlteraRegistro(Q_Familia);
}

void TF_Familia::B_ExcluiClick(rtl::TComponent* Sender) {
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (Q_Familia->IsEmpty()) return;
    F_Familia_Detalhe->ExcluiRegistro(Q_Familia);
}

void TF_Familia::B_PrintClick(rtl::TComponent* Sender) {
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

// A double click does the same as the Alterar button.
void TF_Familia::DBGrid1DblClick(rtl::TComponent*) { B_Altera->Click(); }

void TF_Familia::DBGrid1TitleClick(TColumn* Column) {
    TDBGrid* grade = DBGrid1;
    framework::OrdenaPorTitulo(grade, Column);
}

// ---------------------------------------------------------------- record rules

void TF_Familia::Q_FamiliaAfterInsert(db::TDataSet*) {
    auto poe = [this](const char* campo, const Variant& valor) { Q_Familia->FieldByName(campo)->SetValue(valor); };
    // The code comes from the sequence; the values below are the defaults, and the check boxes
    // store 0 and 1.
    poe("codigo_familia", framework::ProximaSequencia("torel_mat.sq_familia"));
    poe("classificacao_xyz", "X");
    poe("aplicacao_direta", 0);
    poe("forma_compra", "PC");
    poe("lead_time", 0);
    poe("metodo_conversao_unidade", "E");
    poe("utiliza_produto", 0);
    poe("obrigatorio_controle_cota", 0);
    poe("imprime_inventario", 1);
    poe("lote_validade_compra", 0);
    // Every new family is marked for publication.
    if (F_Familia_Detalhe) F_Familia_Detalhe->EnviaWebHooks = "S";
}

void TF_Familia::Q_FamiliaBeforePost(db::TDataSet*) {
    const Variant ativa = framework::RetornaConfiguracao("ATIVA_CAD_PRODUTO_SUPRIMENTO");
    // The checks run only when the setting is exactly "1"; a null or any other value skips them.
    if (!ativa.IsNull() && rtl::VarToStr(ativa) == "1") {
        for (const TObrigatorio& o : kObrigatorios) {
            if (!Vazio(Q_Familia->FieldByName(o.campo))) continue;
            MessageDlg(o.mensagem, mtInformation, {mbOK}, 0);
            // Only the first empty field in table order is reported. Its control gets the focus
            // and Abort stops the post.
            if (F_Familia_Detalhe) framework::FocaControle(F_Familia_Detalhe->*o.controle);
            rtl::Abort();
        }
    }
    // Only a new name is published (a new family always has one).
    // The operation is the row's own: a family made with the window's "Novo"
    // after a change is an insert, whichever button opened the window.
    db::TField* nome = Q_Familia->FieldByName("NOME");
    const bool inserindo = Q_Familia->State() == db::dsInsert;
    // Nullness is compared first, then the text. Null to "A" differs in nullness and counts as
    // renamed; "A" to "A" does not, and the flags then keep what they already held.
    const bool renomeada = inserindo || nome->Value().IsNull() != nome->OldValue().IsNull() ||
                           rtl::VarToStr(nome->Value()) != rtl::VarToStr(nome->OldValue());
    if (renomeada && F_Familia_Detalhe) {
        F_Familia_Detalhe->Tipo_Operacao = inserindo ? "I" : "U";
        F_Familia_Detalhe->EnviaWebHooks = "S";
    }
}

// ---------------------------------------------------------------- completion

void TF_Familia::ValidarAbrirModoEdicao(double codigoFamilia) {
    try {
        // Q_Familia is also the detail window's dataset, so after this the list holds only this
        // family.
        Q_Familia->Close();
        Q_Familia->SQL.Clear();
        Q_Familia->SQL.Add("SELECT * FROM (");
        Q_Familia->SQL.Add(SQLFamilia);
        Q_Familia->SQL.Add(") WHERE CODIGO_FAMILIA = :CODIGO_FAMILIA");
        Q_Familia->ParamByName("CODIGO_FAMILIA")->SetAsFloat(codigoFamilia);
        Q_Familia->Open();
        if (Q_Familia->IsEmpty()) return;
        bool incompleta = false;
        // The family is incomplete if any required field is empty.
        for (const TObrigatorio& o : kObrigatorios) incompleta = incompleta || Vazio(Q_Familia->FieldByName(o.campo));
        if (!incompleta) return;
        TF_Familia_Detalhe* detalhe = F_Familia_Detalhe;
        // The window is reduced to completion only: no new record, code and name read-only, and
        // the general tab hidden, which leaves the initial data tab active.
        detalhe->B_Novo->SetEnabled(false);
        detalhe->B_Novo->SetVisible(false);
        for (TDBEdit* e : {detalhe->DBEdit12, detalhe->DBEdit2}) {
            e->ReadOnly = true;
            e->Color = clBtnFace;
        }
        detalhe->TabGeral->TabVisible = false;
        detalhe->PageControl1->SetActivePage(detalhe->TabInformacoesIniciais);
        detalhe->AlteraRegistro(Q_Familia);
    } catch (...) {
        // The product window goes on whatever happened here.
    }
}

}  // namespace products
