/*
 * Builds the base of the list windows in code. The constructor creates a cached MainTable with its
 * update object and data source, a cached query of saved filter criteria, and a translation table.
 * Opening MainTable, or posting or deleting one of its rows, runs Ativa_Desativa_Botoes, which
 * keeps the buttons and their menu items in step with the permissions and with whether there are
 * rows. FormShow opens the criteria query before MainTable, and FormClose closes it. A filtering
 * copies the criteria into a new filter window and copies them back only when that window ends
 * with OK.
 */
#include "framework/C_EntryGrid5.h"

#include "framework/C_Form5.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_OrdenaTitulo.h"
#include "platform/ui/application.h"

namespace framework {

using namespace ui;

namespace {

// This is a static built once. It holds the control captions, keyed by component name and
// property, and IDS_0, the title of the printed list.
const i18n::TTranslationTable& Traducoes() {
    static const i18n::TTranslationTable tabela(
        {{"B_Novo", "Caption", {"&Novo", "&Nuevo", "&New"}},
         {"B_Altera", "Caption", {"&Altera", "&Edita", "&Edit"}},
         {"B_Exclui", "Caption", {"&Exclui", "&Borra", "&Delete"}},
         {"B_Localiza", "Caption", {"&Localiza", "En&contra", "&Find"}},
         {"B_Filtro", "Caption", {"&Filtro", "&Filtro", "&Filter"}},
         {"B_Print", "Caption", {"&Imprime", "&Imprime", "&Print"}},
         {"B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"}},
         {"Novo1", "Caption", {"&Novo", "&Nuevo", "&New"}},
         {"Altera1", "Caption", {"&Altera", "&Edita", "&Edit"}},
         {"Exclui1", "Caption", {"&Exclui", "&Borra", "&Delete"}},
         {"Filtro1", "Caption", {"&Filtro", "&Filtro", "&Filter"}},
         {"Imprime1", "Caption", {"&Imprime", "&Imprime", "&Print"}},
         {"Sair1", "Caption", {"&Sair", "&Salir", "E&xit"}}},
        {{"IDS_0", {"Listagem ", "Listado", "Report"}}});
    return tabela;
}

}  // namespace

TF_EntryGrid5::TF_EntryGrid5(rtl::TComponent* owner) : TF_EntryGridBase(owner, TVariante{true, "Fechar a janela"}) {
    MainTable = new db::TQuery(this);
    MainTable->SetName("MainTable");
    MainTable->DatabaseName = "Data_Base";
    MainTable->SetCachedUpdates(true);
    UPD_MainTable = new db::TUpdateSQL(this);
    UPD_MainTable->SetName("UPD_MainTable");
    MainTable->SetUpdateObject(UPD_MainTable);
    DS_MainTable = new db::TDataSource(this);
    DS_MainTable->SetName("DS_MainTable");
    DS_MainTable->SetDataSet(MainTable);
    // All three events refresh the buttons, so they follow the row count each time the data opens,
    // gains a row or loses one.
    MainTable->AfterOpen = [this](db::TDataSet* d) { MainTableAfterOpen(d); };
    MainTable->AfterPost = [this](db::TDataSet* d) { MainTableAfterPost(d); };
    MainTable->AfterDelete = [this](db::TDataSet* d) { MainTableAfterDelete(d); };

    Q_Criterio_Filtro2 = new db::TQuery(this);
    Q_Criterio_Filtro2->SetName("Q_Criterio_Filtro2");
    Q_Criterio_Filtro2->DatabaseName = "Data_base";
    Q_Criterio_Filtro2->SQL.SetText(SQL_CRITERIOS_FILTRO);
    Q_Criterio_Filtro2->SetCachedUpdates(true);
    Upd_Criterio = new db::TUpdateSQL(this);
    Upd_Criterio->SetName("Upd_Criterio");
    // Each update text is only an SQL comment, so the cached criteria query has a statement for
    // modify, insert and delete while writing nothing of its own.
    Upd_Criterio->ModifySQL.SetText("/* inserido para permitir alterar */");
    Upd_Criterio->InsertSQL.SetText("/* inserido para permitir inserir */");
    Upd_Criterio->DeleteSQL.SetText("/* inserido para permitir excluir */");
    Q_Criterio_Filtro2->SetUpdateObject(Upd_Criterio);

    siLang_F_EntryGrid5 = new i18n::TsiLang(this);
    siLang_F_EntryGrid5->SetName("siLang_F_EntryGrid5");
    siLang_F_EntryGrid5->SetTranslations(&Traducoes());
    if (DataModule_Library) siLang_F_EntryGrid5->SetDispatcher(DataModule_Library->siLangDispatcher_Main);

    B_Localiza->OnClick = [this](rtl::TComponent* s) { B_LocalizaClick(s); };
    OnClose = [this](rtl::TComponent* s, TCloseAction& a) { FormClose(s, a); };
}

void TF_EntryGrid5::FormShow(rtl::TComponent*) {
    // The criteria are opened before permissions are read and before MainTable opens.
    // ProcessMessages lets the window handle its pending messages before that work.
    Q_Criterio_Filtro2->Open();
    Application->ProcessMessages();
    LePermissoes();
    MainTable->Open();
}

// For example, with MainTable open and empty, Altera, Exclui and Print turn off, while Novo
// depends only on NO_Insert.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->SetEnabled(!NO_Insert);
    const bool temRegistro = MainTable->Active() && !MainTable->IsEmpty();
    // Hidden buttons keep whatever state the subclass gave them.
    auto poe = [](TSpeedButton* b, bool ativo) {
        if (b->Visible()) b->SetEnabled(ativo);
    };
    poe(B_Altera, temRegistro);
    poe(B_Exclui, temRegistro && !NO_Delete);
    poe(B_Print, temRegistro);
    // The menu items copy the buttons' final state, so a hidden button's kept state also decides
    // its menu item.
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    Imprime1->SetEnabled(B_Print->Enabled());
}

void TF_EntryGrid5::MainTableAfterOpen(db::TDataSet*) { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterPost(db::TDataSet*) { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterDelete(db::TDataSet*) { Ativa_Desativa_Botoes(); }

void TF_EntryGrid5::FormKeyPress(rtl::TComponent*, Char& Key) { AvancaComEnter(*this, Key, TEnterNoMemo::Avanca); }

// Only the criteria query is closed; MainTable is left as it is.
void TF_EntryGrid5::FormClose(rtl::TComponent*, TCloseAction&) { Q_Criterio_Filtro2->Close(); }

// Taking the focus away lets the focused control deliver its text and run its exit handler.
void TF_EntryGrid5::B_LocalizaClick(rtl::TComponent*) { SetActiveControl(nullptr); }

void TF_EntryGrid5::B_FiltroClick(rtl::TComponent*) {
    F_FiltroGlobal2 = CreateForm<TF_FiltroGlobal2>(this);
    struct Libera {
        // The guard holds a reference to the pointer, so its destructor frees whatever window is
        // current when the function leaves, also when Filtro throws, and it leaves the field null.
        TF_FiltroGlobal2*& janela;
        ~Libera() {
            TF_FiltroGlobal2* j = janela;
            janela = nullptr;
            // Its modal run is over: it goes now, so that the next filtering
            // can make its own.
            j->Free();
        }
    } libera{F_FiltroGlobal2};
    // The arguments go target first. The saved criteria go into the window, and they come back
    // only on OK, so a cancelled filtering keeps the criteria it had.
    CopiaRegistros(F_FiltroGlobal2->Q_Criterio, Q_Criterio_Filtro2);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->OK) CopiaRegistros(Q_Criterio_Filtro2, F_FiltroGlobal2->Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick(rtl::TComponent*) { ImprimeListagem(true, siLang_F_EntryGrid5->GetText("IDS_0")); }

void TF_EntryGrid5::CliqueTitulo(TColumn* Column) {
    // The statement's old order is cut line by line and replaced with the clicked field's ORDER BY
    // line.
    ReabreOrdenado(Column, [](rtl::TStrings& sql, const String& campo) {
        CortaPorLinhas(sql, LinhaOrderBy(campo), TMarcaWhere::mwSemMarcaWhere);
    });
}

void TF_EntryGrid5::CliqueTituloCxGrid(TcxGridDBTableView* pGrid, TcxGridDBColumn*) {
    if (!pGrid) return;
    // The view is looked up again by name among this window's own components. The sorted column is
    // its focused column, not the column argument.
    auto* vista = dynamic_cast<TcxGridDBTableView*>(FindComponent(pGrid->Name()));
    TcxGridDBColumn* coluna = vista ? vista->Controller.FocusedColumn() : nullptr;
    if (!coluna) return;
    // Any order other than soAscending gives DESC.
    const String sentido = coluna->SortOrder == soAscending ? "ASC" : "DESC";
    ReabreOrdenado(dynamic_cast<db::TQuery*>(vista->DataController.DataSet()), coluna->DataBinding.FieldName,
                   [&](rtl::TStrings& sql, const String& campo) {
                       CortaPorLinhas(sql, LinhaOrderBy(campo) + " " + sentido, TMarcaWhere::mwSemMarcaWhere);
                   });
}

// The target is closed and reopened, then each source row is appended with fields copied by
// position up to the shorter field count: 5 source fields and 4 target fields copy 4. The source
// ends at Eof.
void CopiaRegistros(db::TQuery*& target, db::TQuery* source) {
    target->Close();
    target->Open();
    source->First();
    while (!source->Eof()) {
        target->Append();
        for (int i = 0; i < source->FieldCount() && i < target->FieldCount(); ++i)
            target->Fields(i)->SetAsVariant(source->Fields(i)->AsVariant());
        source->Next();
        target->Post();
    }
}

}  // namespace framework
