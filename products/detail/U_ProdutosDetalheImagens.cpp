/*
 * Builds the three picture tabs of the technical sheet from one table, kAbas, and runs them on one
 * shared dataset. AbaVisivel finds the entry whose sheet is the active page of pgFichaTecnica, and
 * the popup menu, the new-row kind and the grid lookups all depend on it. Choosing a file sets
 * alterouImagem and caminhoFisicoImagem. Every post then goes through AfterPost to DepoisGravar,
 * which turns that choice into arquivoPendente_, reads the file again and writes the row and the
 * bytes in one transaction. Closing the dataset drops a pending file, and each button first writes
 * any row still waiting.
 */
#include "products/detail/U_ProdutosDetalheImagens.h"

#include <filesystem>
#include <memory>

#include "framework/U_DetailGrid.h"
#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/export/storedcopy.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/stdctrls.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using P = TProdutoPrimeiro;

namespace {

// A text of the product that the technical sheet prints on the tab: its
// group box (an editing area), caption, memo and column.
struct TTextoAba {
    const char* grupo;
    const char* caption;
    const char* memo;
    const char* coluna;
};

// The tab sheet, its grid and view, its button panel and the names of its
// add, change, delete and open buttons, in that order; then its texts
// (a null group: none).
struct TAbaImagem {
    const char* folha;
    // The TIPO_IMAGEM value of this tab's rows, written into each new row while this tab is
    // visible.
    const char* tipo;
    const char* grade;
    const char* visao;
    const char* painel;
    // Index i matches the same index of the constructor's actions, hints and menu items: 0 adds, 1
    // changes, 2 deletes, 3 opens.
    const char* botoes[4];
    // The product tab fills only the first slot; its second slot is all null, so the constructor
    // skips it.
    TTextoAba textos[2];
};

// The order of the entries does not matter for lookups, because AbaVisivel matches by the active
// page and not by position.
const TAbaImagem kAbas[] = {
    {"tabCaracteristicasProduto",
     "PR",
     "grdFotos",
     "cxGridDBTableViewFotos",
     "pnlBotaoProduto",
     {"btnAdicionarFotoProduto", "btnAlterarFotoProduto", "btnExcluirFotoProduto", "btnAbrirFotoProduto"},
     {{"GroupBox1", "Descritivo", "memCaracteristicaProduto", "CARACTERISTICA_PRODUTO"}, {}}},
    {"tabFichaEmbalagemPrimaria",
     "EP",
     "grdEmbalensFoto",
     "cxGridDBTableViewEmbalagensFoto",
     "pnlBotaoEmbalagemPrimaria",
     {"btnAdicionarFotoEmbalagemPrimaria", "btnAlterarFotoEmbalagemPrimaria", "btnExcluirFotoEmbalagemPrimaria",
      "btnAbrirFotoEmbalagemPrimaria"},
     {{"GroupBox5", "Descritivo", "memDescritivoEmbalagemPrimaria", "DESCRITIVO_EMBALAGEM_PRIMARIA"},
      {"GroupBox6", "Informações Adicionais", "memObsAdicEmbalagemPrimaria", "OBS_ADIC_EMBALAGEM_PRIMARIA"}}},
    {"tabFichaEmbalagemSecundaria",
     "ES",
     "cxGridEmbalagemSecundaria",
     "cxGridEmbalagemSecundariaDBTV",
     "pnlBotaoEmbalagemSecundaria",
     {"btnAdicionarFotoEmbalagemSecundaria", "btnAlterarFotoEmbalagemSecundaria",
      "btnExcluirFotoEmbalagemSecundaria", "btnAbrirFotoEmbalagemSecundaria"},
     {{"GroupBox12", "Descritivo", "memDescritivoEmbSecundaria", "DESCRITIVO_EMB_SECUNDARIA"},
      {"GroupBox13", "Informações Adicionais", "memObsAdicEmbSecundaria", "OBS_ADIC_EMB_SECUNDARIA"}}},
};

// Returns null while the active page of pgFichaTecnica is none of the three sheets. The page
// control is read on every pass, so it must exist.
const TAbaImagem* AbaVisivel(const IProdutosDetalhe& produto) {
    for (const TAbaImagem& a : kAbas)
        if (produto.Componente<ui::TPageControl>("pgFichaTecnica")->ActivePage() == produto.Folha(a.folha)) return &a;
    return nullptr;
}

// Trim makes a value of only spaces count as missing. The description is checked first, so a row
// missing both values reports only the description. Abort stops the post, and the row stays in
// edit.
void ValidaImagem(IProdutosDetalhe&, db::TDataSet* linha) {
    if (rtl::Trim(linha->FieldByName("DESCRICAO")->AsString()).empty()) {
        MessageDlg("Atenção! É Obrigatório Informar a Descrição da Foto. Por favro verifique.", mtWarning,
                   TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    }
    if (rtl::Trim(linha->FieldByName("NOME_ARQUIVO")->AsString()).empty()) {
        MessageDlg("Atenção! É Obrigatório Informar a Foto do Produto. Por favro verifique.", mtWarning,
                   TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    }
}

}  // namespace

// One dataset for the three tabs: the window's tab change reopens it with
// the tab's kind, and a new row takes the visible tab's kind.
const TTabelaFilha kImagemFichaTecnica = {
    "Q_ImagemFichaTecnica",
    "DS_ImagemFichaTecnica",
    // The picture's bytes stay in the database until the picture is opened.
    "SELECT I.ID_IMAGENS_FICHA_TECNICA, I.SEQUENCIAL_PRODUTO, I.TIPO_IMAGEM, I.DESCRICAO, I.NOME_ARQUIVO\n"
    "  FROM TOREL_PCP.IMAGENS_FICHA_TECNICA I\n"
    " WHERE I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    "   AND I.TIPO_IMAGEM = :TIPO_IMAGEM\n"
    " ORDER BY I.ID_IMAGENS_FICHA_TECNICA",
    "INSERT /*PRG# 1737*/ INTO TOREL_PCP.IMAGENS_FICHA_TECNICA\n"
    "  (ID_IMAGENS_FICHA_TECNICA, SEQUENCIAL_PRODUTO, TIPO_IMAGEM, DESCRICAO, NOME_ARQUIVO)\n"
    "VALUES (:ID_IMAGENS_FICHA_TECNICA, :SEQUENCIAL_PRODUTO, :TIPO_IMAGEM, :DESCRICAO, :NOME_ARQUIVO)",
    "UPDATE /*PRG# 1737*/ TOREL_PCP.IMAGENS_FICHA_TECNICA\n"
    "   SET ID_IMAGENS_FICHA_TECNICA = :ID_IMAGENS_FICHA_TECNICA, SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,\n"
    "       TIPO_IMAGEM = :TIPO_IMAGEM, DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO\n"
    " WHERE ID_IMAGENS_FICHA_TECNICA = :OLD_ID_IMAGENS_FICHA_TECNICA",
    "DELETE /*PRG# 1737*/ FROM TOREL_PCP.IMAGENS_FICHA_TECNICA\n"
    " WHERE ID_IMAGENS_FICHA_TECNICA = :OLD_ID_IMAGENS_FICHA_TECNICA",
    "TOREL_PCP.SQ_IMAGENS_FICHA_TECNICA",
    "ID_IMAGENS_FICHA_TECNICA",
    "SEQUENCIAL_PRODUTO",
    nullptr,
    nullptr,
    nullptr,
    {nullptr, nullptr, nullptr},
    {P::Grava, P::Grava, P::Grava},
    false,
    nullptr,
    false,
    ValidaImagem,
    nullptr,
    [](IProdutosDetalhe& produto, db::TDataSet* linha) {
        // The kind is read when the row is made, so a row appended on the primary-packaging tab
        // gets "EP".
        const TAbaImagem* aba = AbaVisivel(produto);
        // With no picture tab visible, the new row falls back to "ES".
        linha->FieldByName("TIPO_IMAGEM")->SetAsString(aba ? aba->tipo : "ES");
    },
};

TImagensFichaTecnica::TImagensFichaTecnica(IProdutosDetalhe& produto)
    : rtl::TComponent(&produto.Janela()), produto_(produto) {
    SetName("ImagensFichaTecnica");
    // Creates the shared query from the table description above. Its datasource is then looked up
    // by the name that description gives.
    Q_ImagemFichaTecnica = CriaTabelaFilha(produto, kImagemFichaTecnica);
    DS_ImagemFichaTecnica = produto.Componente<db::TDataSource>(kImagemFichaTecnica.fonte);
    // Every successful post writes at once, so a posted row does not wait for the product's own
    // save.
    Q_ImagemFichaTecnica->AfterPost = [this](db::TDataSet*) { DepoisGravar(); };
    // A row dropped with the dataset takes its chosen file with it, so the
    // file never reaches another row.
    Q_ImagemFichaTecnica->BeforeClose = [this](db::TDataSet*) { arquivoPendente_.reset(); };
    opdImagem = new TOpenDialog(&produto.Janela());
    opdImagem->SetName("opdImagem");
    opdImagem->Filter = "All (*.png)|*.png;|Portable Network Graphics (*.png)|*.png";

    PopupMenuImagens = new TPopupMenu(&produto.Janela());
    PopupMenuImagens->SetName("PopupMenuImagens");
    const struct {
        const char* nome;
        const char* caption;
        const char* atalho;
    } kMenu[] = {{"MenuItem13", "Adiciona", "Ins"},
                 {"MenuItem14", "Modifica", "Enter"},
                 {"MenuItem15", "Exclui", "Ctrl+D"},
                 {"AbrirImagem1", "Abrir Imagem", "Ctrl+A"}};
    // Each item clicks the visible tab's button.
    for (int i = 0; i < 4; ++i)
        ItemMenuBotao(&produto.Janela(), PopupMenuImagens, kMenu[i].nome, kMenu[i].caption, TextToShortCut(kMenu[i].atalho),
                      [this, i]() -> TControl* {
                          // The tab is resolved at click time, so one menu serves all three grids.
                          // It yields null while no picture tab is visible.
                          const TAbaImagem* aba = AbaVisivel(produto_);
                          return aba ? produto_.Componente<TControl>(aba->botoes[i]) : nullptr;
                      });

    // The same four handlers serve all three tabs. They act on the shared dataset and not on a tab
    // of their own.
    const TNotifyEvent acoes[4] = {
        [this](rtl::TComponent* s) { btnAdicionarFotoProdutoClick(s); },
        [this](rtl::TComponent* s) { btnAlterarFotoProdutoClick(s); },
        [this](rtl::TComponent* s) { btnExcluirFotoProdutoClick(s); },
        [this](rtl::TComponent* s) { btnAbrirFotoProdutoClick(s); },
    };
    const char* const dicas[4] = {"Inserir Imagem", "Alterar Imagem", "Excluir Imagem", "Abrir Imagem"};
    for (const TAbaImagem& a : kAbas) {
        TTabSheet* folha = produto.Folha(a.folha);
        // The texts above the pictures, each in its own group.
        for (const TTextoAba& t : a.textos) {
            // A null group marks an unused text slot.
            if (!t.grupo) continue;
            auto* grupo = NewControl<TGroupBox>(&produto.Janela(), folha, t.grupo);
            grupo->Caption = t.caption;
            grupo->Align = alTop;
            auto* memo = NewControl<TDBMemo>(&produto.Janela(), grupo, t.memo);
            memo->Align = alClient;
            // The memos edit columns of the product row, through the product's datasource, not
            // columns of the picture dataset.
            memo->SetDataSource(produto.Dados());
            memo->SetDataField(t.coluna);
        }
        auto* painel = NewControl<TPanel>(&produto.Janela(), folha, a.painel);
        painel->Align = alTop;
        for (int i = 0; i < 4; ++i) {
            auto* b = NewControl<TSpeedButton>(&produto.Janela(), painel, a.botoes[i]);
            b->Caption = dicas[i];
            b->Hint = dicas[i];
            b->OnClick = acoes[i];
        }
        auto* grade = NewControl<TcxGrid>(&produto.Janela(), folha, a.grade);
        grade->Align = alClient;
        grade->SetPopupMenu(PopupMenuImagens);
        // The view is owned by the window and named from the table, so the lookups after the loop
        // can find it.
        auto* visao = new TcxGridDBTableView(&produto.Janela());
        visao->SetName(a.visao);
        // All three views show the same dataset, which holds only the rows of the visible kind.
        visao->DataController.SetDataSource(DS_ImagemFichaTecnica);
        visao->OptionsView.GroupByBox = false;
        grade->AddLevel()->SetGridView(visao);
        TcxGridDBColumn* descricao = visao->CreateColumn();
        descricao->DataBinding.FieldName = "DESCRICAO";
        descricao->Caption = "Descrição";
        TcxGridDBColumn* nome = visao->CreateColumn();
        nome->DataBinding.FieldName = "NOME_ARQUIVO";
        nome->Caption = "Nome Arquivo";
        // The file name cannot be typed. It is set only by choosing a file through the column's
        // button.
        nome->Options.Editing = false;
        nome->OnButtonClick = [this](TcxGridDBColumn* c) { cxGridDBColumn23PropertiesButtonClick(c); };
        // Leaving the grid writes the row being edited.
        grade->OnExit = [this](rtl::TComponent*) {
            // Posting here triggers AfterPost, so leaving a grid writes the row and any chosen
            // picture.
            if (Q_ImagemFichaTecnica->State() == db::dsEdit || Q_ImagemFichaTecnica->State() == db::dsInsert)
                Q_ImagemFichaTecnica->Post();
        };
    }
    // These fetch the views made in the loop, by the names set at creation.
    auto visao = [&produto](const char* nome) { return produto.Componente<TcxGridDBTableView>(nome); };
    cxGridDBTableViewFotos = visao("cxGridDBTableViewFotos");
    cxGridDBTableViewEmbalagensFoto = visao("cxGridDBTableViewEmbalagensFoto");
    cxGridEmbalagemSecundariaDBTV = visao("cxGridEmbalagemSecundariaDBTV");
}

bool TImagensFichaTecnica::Habilitado(rtl::TComponent* Sender) const {
    // A sender that is not a control skips the enabled test. Either way a product row is required.
    const auto* controle = dynamic_cast<const TControl*>(Sender);
    return (!controle || controle->Enabled()) && produto_.Produto();
}

TcxGridDBTableView* TImagensFichaTecnica::GradeVisivel() const {
    const TAbaImagem* aba = AbaVisivel(produto_);
    return aba ? produto_.Componente<TcxGridDBTableView>(aba->visao) : nullptr;
}

void TImagensFichaTecnica::focaDescricaoImagem() {
    const TAbaImagem* aba = AbaVisivel(produto_);
    if (!aba) return;
    auto* grade = produto_.Componente<TcxGrid>(aba->grade);
    // Focus is moved only when the grid can take it, for instance not while it is hidden.
    if (grade->CanFocus()) grade->SetFocus();
    TcxGridDBTableView* visao = GradeVisivel();
    // The view is not null here, because aba was found, and GradeVisivel resolves the same tab.
    visao->Controller.SetFocusedColumn(visao->GetColumnByFieldName("DESCRICAO"));
}

// A posted row and the bytes of the picture chosen for it are written in one
// transaction: never a row whose picture went missing on the way. A failure
// leaves both waiting in the dataset, written again with the next row.
void TImagensFichaTecnica::DepoisGravar() {
    db::TQuery* linhas = Q_ImagemFichaTecnica;
    // The choice is taken once, after the post, when the row has its key. Clearing alterouImagem
    // keeps a later post of the same row from pairing it with the old path again.
    if (alterouImagem) {
        arquivoPendente_ = {linhas->FieldByName("ID_IMAGENS_FICHA_TECNICA")->AsFloat(), caminhoFisicoImagem};
        alterouImagem = false;
    }
    // The file may have changed since it was chosen: what is stored is what
    // is read now, judged again as at the choice.
    String imagem;
    if (arquivoPendente_) {
        const String& caminho = arquivoPendente_->caminho;
        // The file is read here, outside the transaction, and the lambda below captures the bytes
        // by reference.
        imagem = exporting::ReadRegularFile(caminho);
        const String tipo = IProdutosDetalhe::TipoImagem(imagem, caminho);
        // A file that is no longer a PNG throws before the transaction starts. Nothing is applied,
        // and arquivoPendente_ keeps the path because the reset below is skipped.
        if (tipo != "PNG")
            throw rtl::Exception("A imagem " + caminho + " mudou depois de escolhida e não é mais uma imagem PNG (." +
                                 tipo + "); nada foi gravado. Escolha a imagem de novo.");
    }
    framework::AplicaNaTransacao(linhas, [this, linhas, &imagem] {
        // Writes the cached row changes. A row posted without a new file ends here.
        linhas->ApplyUpdates();
        if (!arquivoPendente_) return;
        // The query has no owner, and unique_ptr frees it on success or on a throw.
        std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_GravaImagem",
                                                   " UPDATE TOREL_PCP.IMAGENS_FICHA_TECNICA "
                                                   "    SET ARQUIVO = :ARQUIVO "
                                                   "  WHERE ID_IMAGENS_FICHA_TECNICA = :ID_IMAGENS_FICHA_TECNICA "));
        q->ParamByName("ARQUIVO")->SetAsBlob(imagem);
        q->ParamByName("ID_IMAGENS_FICHA_TECNICA")->SetAsFloat(arquivoPendente_->chave);
        q->ExecSQL();
    });
    // Reached only when the transaction succeeded, so a failure leaves the file pending.
    arquivoPendente_.reset();
}

void TImagensFichaTecnica::GravaPendente() {
    db::TQuery* linhas = Q_ImagemFichaTecnica;
    // A row still in edit is posted, which calls DepoisGravar through AfterPost. A row already
    // posted whose write failed is retried directly.
    if (linhas->State() == db::dsEdit || linhas->State() == db::dsInsert)
        linhas->Post();
    else if (linhas->UpdatesPending())
        DepoisGravar();
}

void TImagensFichaTecnica::btnAdicionarFotoProdutoClick(rtl::TComponent* Sender) {
    if (!Habilitado(Sender)) return;
    // The product is saved first, as the table's entry for adding requires; a new product needs a
    // stored row before pictures can refer to it.
    GravaProdutoPrimeiro(produto_, kImagemFichaTecnica.primeiro[opAdiciona]);
    GravaPendente();
    // Clears any earlier choice so the new row starts without a file.
    alterouImagem = false;
    caminhoFisicoImagem.clear();
    focaDescricaoImagem();
    // The new row's TIPO_IMAGEM comes from the visible tab.
    Q_ImagemFichaTecnica->Append();
}

void TImagensFichaTecnica::btnAlterarFotoProdutoClick(rtl::TComponent* Sender) {
    if (!Habilitado(Sender)) return;
    GravaProdutoPrimeiro(produto_, kImagemFichaTecnica.primeiro[opModifica]);
    GravaPendente();
    alterouImagem = false;
    caminhoFisicoImagem.clear();
    // An empty dataset has no row to edit, so the click only writes what was pending.
    if (!Q_ImagemFichaTecnica->IsEmpty()) Q_ImagemFichaTecnica->Edit();
}

void TImagensFichaTecnica::btnExcluirFotoProdutoClick(rtl::TComponent* Sender) {
    if (!Habilitado(Sender)) return;
    GravaProdutoPrimeiro(produto_, kImagemFichaTecnica.primeiro[opExclui]);
    // A row not written yet goes first: undoing a failed delete must not
    // take it away too.
    GravaPendente();
    db::TQuery* linhas = Q_ImagemFichaTecnica;
    if (linhas->IsEmpty()) return;
    // Anything but Yes leaves the row in place.
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
    // A failure shows the row again as it is stored.
    GravaJa(linhas, [linhas] { linhas->Delete(); });
}

void TImagensFichaTecnica::cxGridDBColumn23PropertiesButtonClick(rtl::TComponent*) {
    db::TQuery* linhas = Q_ImagemFichaTecnica;
    TcxGridDBTableView* visao = GradeVisivel();
    // Ignored while the dataset is closed or the visible view forbids editing. With no picture tab
    // visible, only the dataset test applies.
    if (!linhas->Active() || (visao && !visao->OptionsData.Editing)) return;
    const bool editando = linhas->State() == db::dsEdit || linhas->State() == db::dsInsert;
    // A row being inserted takes a file even while the dataset shows no stored row; otherwise an
    // empty dataset has nothing to attach to.
    if (!editando && linhas->IsEmpty()) return;
    // A cancelled dialog, or a file that no longer exists, changes nothing.
    if (!opdImagem->Execute() || !std::filesystem::exists(opdImagem->FileName)) return;
    caminhoFisicoImagem = opdImagem->FileName;
    alterouImagem = true;
    String tipo;
    // Only a regular file of a sane size is taken, and the user hears why
    // anything else is not, before the row changes: a choice that could
    // not be read later would fail every action of the tab.
    try {
        // Fills tipo from the file's content; it throws for files it rejects, such as ones that
        // are not regular or too big.
        IProdutosDetalhe::retornaTipoImagem(caminhoFisicoImagem, tipo);
    } catch (const rtl::Exception& e) {
        // The choice is withdrawn before the refusal is shown, so no later post picks up the
        // rejected path.
        alterouImagem = false;
        framework::Recusa(e.Message);
    }
    if (tipo != "PNG") {
        MessageDlg("É possível inserir somente imagens com extensão (.PNG). A imagem selecionada é (." + tipo + ").",
                   mtConfirmation, TMsgDlgButtons{mbOK}, 0);
        // The path is kept but alterouImagem is false, so DepoisGravar ignores it.
        alterouImagem = false;
        return;
    }
    // Edit is entered only when needed, so a row being inserted stays an insert.
    if (!editando) linhas->Edit();
    // Only the file's name is stored in the row; for example, a chosen path ending in caixa.png
    // stores caixa.png. The full path stays in caminhoFisicoImagem until the post.
    linhas->FieldByName("NOME_ARQUIVO")->SetAsString(std::filesystem::path(caminhoFisicoImagem).filename().string());
}

void TImagensFichaTecnica::btnAbrirFotoProdutoClick(rtl::TComponent* Sender) {
    if (!Habilitado(Sender)) return;
    db::TQuery* linhas = Q_ImagemFichaTecnica;
    // Posting first writes a new row and its picture, so the row has a stored key to open by.
    if (linhas->State() == db::dsEdit || linhas->State() == db::dsInsert) linhas->Post();
    const double chave = linhas->IsEmpty() ? 0 : linhas->FieldByName("ID_IMAGENS_FICHA_TECNICA")->AsFloat();
    // An empty dataset gives 0, and a key not above 0 has no stored row to read.
    if (chave <= 0) return;
    // The bytes are read from the database, not from the file chosen earlier, so any workstation
    // gets the same picture.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_AbreImagem",
                                               "SELECT NOME_ARQUIVO, ARQUIVO FROM TOREL_PCP.IMAGENS_FICHA_TECNICA "
                                               "WHERE ID_IMAGENS_FICHA_TECNICA = :ID_IMAGENS_FICHA_TECNICA"));
    q->ParamByName("ID_IMAGENS_FICHA_TECNICA")->SetAsFloat(chave);
    q->Open();
    // A row stored without its picture has nothing to open either.
    if (q->IsEmpty() || q->FieldByName("ARQUIVO")->IsNull()) {
        MessageDlg("Atenção! Não foi possivem abrir a imagem ou imagem não localizada. Por favro verifique.", mtWarning,
                   TMsgDlgButtons{mbOK}, 0);
        return;
    }
    // Hands over the stored name and bytes to be opened as a PNG.
    exporting::OpenStoredCopy(q->FieldByName("NOME_ARQUIVO")->AsString(), q->FieldByName("ARQUIVO")->AsString(),
                              exporting::TViewable::Png);
}

}  // namespace products
