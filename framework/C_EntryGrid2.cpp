#include "framework/C_EntryGrid2.h"

#include <memory>

#include "framework/C_FiltroGlobal.h"
#include "framework/U_Erro.h"
#include "framework/U_OrdenaTitulo.h"
#include "framework/U_TOREL.h"
#include "platform/ui/application.h"

namespace framework {

using namespace ui;

namespace {

// The cut by text with ORDERBY(quoted name, statement text), and the
// remembered order of the list that filters this dataset.
void OrdenaPorTexto(TColumn* coluna, const std::function<String(const String&, const String&)>& orderBy) {
    if (!coluna || coluna->FieldName.empty()) return;
    db::TDataSet* dados = coluna->Grid()->DataSet();
    const String nome = NomeCitado(coluna->FieldName);
    ReabreOrdenado(coluna, [&](rtl::TStrings& sql, const String&) { CortaPorTexto(sql, orderBy(nome, sql.Text())); });
    auto* lista = dados ? dynamic_cast<TF_EntryGrid2*>(dados->Owner()) : nullptr;
    if (lista && lista->MainTableFiltro == dados) lista->ULTIMO_ORDER_BY_Filtro = nome;
}

}  // namespace

TF_EntryGrid2::TF_EntryGrid2(rtl::TComponent* owner) : TF_EntryGridBase(owner, TVariante{false, "Fechar a tela"}) {
    KeyPreview = true;
    B_Print->SetEnabled(false);
    N1 = new TMenuItem(this);
    N1->SetName("N1");
    N1->Caption = "-";
    PopupMenu1->Items()->Add(N1);
    Permissoes1 = new TMenuItem(this);
    Permissoes1->SetName("Permissoes1");
    Permissoes1->Caption = "Permissões";
    PopupMenu1->Items()->Add(Permissoes1);
}

void TF_EntryGrid2::FormShow(rtl::TComponent*) {
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    SQL_INICIAL_Filtro = MainTableFiltro->SQL.Text();
    Application->ProcessMessages();
    LePermissoes();
    B_Novo->SetEnabled(!NO_Insert);
    // A user who may not change records still opens them, view-only.
    B_Altera->Caption = NO_Update ? "&Visualiza" : "&Altera";
    B_Exclui->SetEnabled(!NO_Delete);
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    MainTable->Open();
}

void TF_EntryGrid2::FormKeyPress(rtl::TComponent*, Char& Key) {
    if (Key != '\r') return;
    Key = 0;
    SelectNext(ActiveControl(), true, true);
}

void TF_EntryGrid2::Filtra(bool oculto, const String& condicao) {
    const String anterior = MainTableFiltro->SQL.Text();
    String novo, criterio, ordem, extra;
    std::vector<TParametroFiltro> parametros;
    {
        TF_FiltroGlobal* janela = CreateForm<TF_FiltroGlobal>(Application);
        struct Libera {
            TF_FiltroGlobal* j;
            ~Libera() { j->Free(); }
        } libera{janela};
        janela->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        janela->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
        janela->CONDICAO_EXTRA = oculto ? condicao : ULTIMA_CONDICAO_EXTRA;
        janela->ListFieldOrderSelect->Items.SetCommaText(ULTIMO_ORDER_BY_Filtro);
        novo = janela->Filtro(*MainTableFiltro, oculto);
        parametros.assign(janela->ParametersValues.begin(), janela->ParametersValues.begin() + janela->ParametersCount);
        criterio = janela->MemoWhere->Text();
        ordem = janela->ListFieldOrderSelect->Items.CommaText();
        extra = janela->CONDICAO_EXTRA;
    }
    // The same statement (a cancelled window hands back the current one)
    // changes nothing, not even what is remembered. The statement's lines
    // end with a line break that the built statement does not have.
    if (rtl::SameText(rtl::Trim(novo), rtl::Trim(anterior))) return;
    TAmpulheta ampulheta;
    auto abre = [&](const String& sql) {
        MainTableFiltro->Close();
        MainTableFiltro->SQL.SetText(sql);
        MainTableFiltro->UserCriterion = true;
        for (const TParametroFiltro& p : parametros) {
            db::TParam* param = MainTableFiltro->ParamByName(p[1].AsString());
            param->DataType = db::TFieldType(p[2].AsInteger());
            param->SetValue(p[0]);
        }
        MainTableFiltro->Open();
    };
    // The test ran the criterion on no row: what it does on the list's rows
    // (a write the read-only run refuses) shows only now. Refused then as
    // the test refuses, the list goes back to its statement, remembering
    // what it remembered.
    try {
        abre(novo);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const rtl::Exception& e) {
        const String motivo = TextoDoErro(e);
        abre(anterior);
        ErroNoFiltro(motivo);
        return;
    }
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    if (oculto) ULTIMA_CONDICAO_EXTRA = extra;
}

void TF_EntryGrid2::B_FiltroClick(rtl::TComponent*) { Filtra(false, String()); }

void TF_EntryGrid2::AplicaFiltro(const String& Condicao) { Filtra(true, Condicao); }

void TF_EntryGrid2::B_PrintClick(rtl::TComponent*) { ImprimeListagem(false, "Listagem "); }

void TF_EntryGrid2::AtualizaValueFields(const String& pChaveUnica) {
    std::unique_ptr<db::TQuery> q(new db::TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.Add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
    q->SQL.Add(" WHERE " + pChaveUnica + " = :pChaveUnica");
    for (int i = 0; i < q->ParamCount(); ++i) {
        db::TParam* p = q->Params[i];
        if (rtl::SameText(p->Name, "pChaveUnica")) {
            const db::TField* chave = MainTable->FieldByName(pChaveUnica);
            p->DataType = chave->DataType();
            p->SetValue(chave->Value());
        } else {
            const db::TParam* origem = MainTable->Params[i];
            p->DataType = origem->DataType;
            p->SetValue(origem->Value());
        }
    }
    q->Open();
    if (q->IsEmpty()) return;
    // Only this row is refreshed: the other rows' pending changes stay in
    // the cache, unsent, as the user left them.
    std::vector<rtl::Variant> valores;
    for (int i = 0; i < MainTable->FieldCount() && i < q->FieldCount(); ++i) valores.push_back(q->Fields(i)->Value());
    MainTable->RefreshRecord(valores);
}

void TF_EntryGrid2::OnCliqueTitulo(TColumn* Column) {
    OrdenaPorTexto(Column, [](const String& nome, const String& texto) {
        const String asc = "ORDER BY " + nome + " ASC /* ORDER ASC */";
        return rtl::Pos(asc, texto) > 0 ? "ORDER BY " + nome + " DESC /* ORDER DESC */" : asc;
    });
}

void OrdenaPorTitulo(TDBGrid*&, TColumn* Column) {
    OrdenaPorTexto(Column, [](const String& nome, const String&) { return "ORDER BY " + nome; });
}

}  // namespace framework
