/*
 * Builds the change-log tab of the product detail window and runs its search. The constructor
 * makes the tab's controls, the query and the grid. The query stays closed until the first click
 * on "Pesquisar", so the grid is empty at first. Each click checks the two days, closes the query,
 * binds the product's material code and the days, and opens it again.
 */
#include "products/detail/U_ProdutosDetalheHistorico.h"

#include "platform/ui/dialogs.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

using namespace ui;

THistoricoAlteracao::THistoricoAlteracao(IProdutosDetalhe& produto, TPageControl* paginas)
    : rtl::TComponent(&produto.Janela()), produto_(produto) {
    // The window owns this part, not the page control, so it lasts as long as the window does.
    SetName("Historico");
    // The window's tab of that name, or a new one on PAGINAS.
    auto* aba = produto.Componente<TTabSheet>("tabHistoricoAlteracao");
    if (!aba) {
        // A new tab is made only when the window has none by that name. An existing tab is reused,
        // and its caption is left as it is.
        aba = NewControl<TTabSheet>(&produto.Janela(), paginas, "tabHistoricoAlteracao");
        aba->Caption = "Histórico Alteração";
    }
    // Every control is owned by the window and placed on the tab, whichever way the tab was
    // obtained.
    dedtDataInicial = NewControl<TDateEdit>(&produto.Janela(), aba, "dedtDataInicial");
    dedtDataFinal = NewControl<TDateEdit>(&produto.Janela(), aba, "dedtDataFinal");
    b_executa = NewControl<TButton>(&produto.Janela(), aba, "b_executa");
    b_executa->Caption = "Pesquisar";
    b_executa->OnClick = [this](rtl::TComponent* s) { b_executaClick(s); };
    // The product's code stands for its material's: the search finds the
    // changes of a product whose two codes are equal.
    Q_Historico = NovaConsulta(&produto.Janela(), "Q_Historico",
                               "SELECT L.DATA_ALTERACAO, L.USUARIO_ALTERACAO, 'PRODUTO' NOME_TABELA, L.CHAVE_TABELA,\n"
                               "       L.NOME_CAMPO, L.VALOR_ANTERIOR, L.VALOR_NOVO\n"
                               "  FROM TOREL.PARAMETRO_LOG L,\n"
                               "       (SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO CODIGO_MATERIAL FROM TOREL_VEN.PRODUTO) P\n"
                               " WHERE L.NOME_TABELA = 'TOREL_VEN.PRODUTO'\n"
                               "   AND P.SEQUENCIAL_PRODUTO = L.CHAVE_TABELA\n"
                               "   AND P.CODIGO_MATERIAL = :codigo_material\n"
                               "   AND TRUNC(L.DATA_ALTERACAO) BETWEEN :data_alteracao_inicial AND :data_alteracao_final\n"
                               " ORDER BY L.DATA_ALTERACAO DESC");
    // Each change: when, by whom, of which table, row and field, from what to what.
    TitulosFilha(Q_Historico, {{"DATA_ALTERACAO", "Data"}, {"USUARIO_ALTERACAO", "Usuário"}, {"NOME_TABELA", "Tabela"},
                               {"CHAVE_TABELA", "Chave"}, {"NOME_CAMPO", "Campo"}, {"VALOR_ANTERIOR", "Valor Anterior"},
                               {"VALOR_NOVO", "Valor Novo"}});
    // Links the query to the grid. The grid then shows whatever the last search opened.
    DS_Historico = new db::TDataSource(&produto.Janela());
    DS_Historico->SetName("DS_Historico");
    DS_Historico->SetDataSet(Q_Historico);
    cxGridHistorico = NewControl<TDBGrid>(&produto.Janela(), aba, "cxGridHistorico");
    cxGridHistorico->SetDataSource(DS_Historico);
}

void THistoricoAlteracao::b_executaClick(rtl::TComponent*) {
    // Shows the message, then Abort ends the click, so no check after a failed one runs and the
    // query is not touched.
    auto recusa = [](const char* texto) {
        MessageDlg(texto, mtInformation, TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    };
    // A day typed only in part is no day either.
    const rtl::TDateTime inicial = dedtDataInicial->Date();
    const rtl::TDateTime final_ = dedtDataFinal->Date();
    // A blank day reads as 0, so 0 means not given. This test runs before the order test, so two
    // blank days get this message and not the order one.
    if (inicial == 0 || final_ == 0) recusa("Informe uma data inicial e final.");
    // Equal days pass. TRUNC drops the time of day from each change, so BETWEEN covers the whole
    // of both days; a search from 05/03 to 05/03 finds every change made on 05/03.
    if (final_ < inicial) recusa("A data inicial não pode ser maior que a data final.");
    // The query is closed before its parameters change, so Open runs it again with the new values.
    Q_Historico->Close();
    Q_Historico->ParamByName("codigo_material")
        ->SetAsString(produto_.Produto() ? produto_.Produto()->FieldByName("CODIGO_MATERIAL")->AsString() : String());
    Q_Historico->ParamByName("data_alteracao_inicial")->SetAsDate(inicial);
    Q_Historico->ParamByName("data_alteracao_final")->SetAsDate(final_);
    Q_Historico->Open();
}

}  // namespace products
