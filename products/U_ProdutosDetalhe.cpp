#include "products/U_ProdutosDetalhe.h"

#include "platform/ui/stdctrls.h"

namespace products {

using namespace ui;

TF_ProdutosDetalhe* F_ProdutosDetalhe = nullptr;

db::TQuery* NovaConsulta(rtl::TComponent* dono, const char* nome, const String& sql) {
    auto* q = new db::TQuery(dono);
    q->SetName(nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

TF_ProdutosDetalhe::TF_ProdutosDetalhe(rtl::TComponent* owner, db::TDataSource* dados) : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalhe");
    Caption = "Produtos";
    PageControl2 = NewControl<TPageControl>(this, this, "PageControl2");
    auto pagina = [this](TPageControl* paginas, const char* nome, const char* caption) {
        auto* p = NewControl<TTabSheet>(this, paginas, nome);
        p->Caption = caption;
        return p;
    };
    TabFichaTecnica = pagina(PageControl2, "TabFichaTecnica", "Ficha Técnica");
    TabIdiomas = pagina(PageControl2, "TabIdiomas", "Idiomas");
    tabGtin = pagina(PageControl2, "tabGtin", "GTIN");
    pgFichaTecnica = NewControl<TPageControl>(this, TabFichaTecnica, "pgFichaTecnica");
    TabGeral = pagina(pgFichaTecnica, "TabGeral", "Geral");

    auto campo = [&]<class T>(T*& controle, const char* nome, const char* rotulo, const char* field) {
        auto* l = NewControl<TLabel>(this, TabGeral, String("lbl_") + nome);
        l->Caption = rotulo;
        controle = NewControl<T>(this, TabGeral, nome);
        controle->SetDataSource(dados);
        controle->SetDataField(field);
        l->SetFocusControl(controle);
    };
    campo(DBEdit1, "DBEdit1", "Código", "CODIGO_PRODUTO");
    campo(DBEdit_Descricao, "DBEdit_Descricao", "Descrição", "DESCRICAO_PRODUTO");
    campo(DBEdit2, "DBEdit2", "Código Barra", "CODIGO_BARRA");
    campo(DBEdit17, "DBEdit17", "Peso Máximo", "PESO_PECA_MAXIMO");
    campo(cxDBSpinEdit1, "cxDBSpinEdit1", "Dias Validade", "DIAS_VALIDADE");
    campo(edtCamara, "edtCamara", "Câmara", "CODIGO_CAMARA");
    campo(edtCategoriaSIF, "edtCategoriaSIF", "Categoria SIF", "ID_CATEGORIA_SIF");
    PageControl2->SetActivePage(TabFichaTecnica);
    pgFichaTecnica->SetActivePage(TabGeral);

    Q_Descricao = NovaConsulta(this, "Q_Descricao",
                        "SELECT D.* FROM TOREL_VEN.PRODUTO_PCP D WHERE D.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    Q_EAN13 = NovaConsulta(this, "Q_EAN13", "SELECT E.* FROM TOREL_VEN.PRODUTO_EAN E WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
}

void TF_ProdutosDetalhe::FormShow(rtl::TComponent* Sender) {
    FirstTabField = DBEdit1->Enabled() ? static_cast<TWinControl*>(DBEdit1) : DBEdit_Descricao;
    if (MainTable) v_codigo_produto_old = MainTable->FieldByName("CODIGO_PRODUTO")->AsFloat();
    TF_DetailGrid2::FormShow(Sender);
}

}  // namespace products
