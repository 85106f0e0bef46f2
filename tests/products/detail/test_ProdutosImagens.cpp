// The technical-sheet pictures of a product on the real server: a PNG by
// its content, the row and its bytes written together, and the stored
// picture opened as a copy in the user's private folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/ui/testing.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheImagens.h"
#include "tests/products/products_fixture.h"

using namespace ui;
using namespace products;
using namespace productstest;

namespace {

namespace fs = std::filesystem;

const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const std::string kJpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);

class Imagens : public TRegistroAberto {
protected:
    Imagens() : TRegistroAberto(
              "DELETE FROM torel_pcp.imagens_ficha_tecnica;"
              "SELECT setval('torel_pcp.sq_imagens_ficha_tecnica', 20);", 5) {}
    void SetUp() override {
        TRegistroAberto::SetUp();
        imagens = detalhe->Imagens;
        Aba("tabCaracteristicasProduto");
    }
    void Aba(const char* folha) {
        detalhe->pgFichaTecnica->SetActivePage(detalhe->Folha(folha));
        detalhe->pgFichaTecnicaChange(nullptr);
    }
    std::string Arquivo(const char* nome, const std::string& bytes) { return pasta.Arquivo("origem", nome, bytes); }
    TSpeedButton* Botao(const char* nome) { return dynamic_cast<TSpeedButton*>(detalhe->FindComponent(nome)); }
    // A new picture with its description, and its file chosen in the file
    // dialog the script answers.
    void Escolhe(const char* botao, const char* descricao) {
        Botao(botao)->Click();
        imagens->Q_ImagemFichaTecnica->FieldByName("DESCRICAO")->SetAsString(descricao);
        imagens->cxGridDBColumn23PropertiesButtonClick(nullptr);
    }
    // The same, posted.
    void Insere(const char* botao, const char* descricao, const std::string& arquivo) {
        TScript script;
        script.OpenFile().Answer(arquivo);
        Escolhe(botao, descricao);
        imagens->Q_ImagemFichaTecnica->Post();
        script.Verify();
    }
    // A new picture "Some" whose chosen file (of BYTES) is gone before the
    // row is posted: the post fails. SCRIPT answers the file dialog.
    void SemArquivo(TScript& script, const std::string& bytes) {
        const std::string origem = Arquivo("some.png", bytes);
        script.OpenFile().Answer(origem);
        Escolhe("btnAdicionarFotoProduto", "Some");
        script.Verify();
        fs::remove(origem);
        EXPECT_THROW(imagens->Q_ImagemFichaTecnica->Post(), rtl::Exception);
    }

    TImagensFichaTecnica* imagens = nullptr;
    TPastaTemporaria pasta{"imagens"};
    std::vector<String>& abertos_ = pasta.Abertos;
};

TEST_F(Imagens, ThePictureKindIsTakenFromTheContentAndOnlyPngIsAccepted) {
    const struct {
        const char* nome;
        std::string bytes;
        const char* recusa;  // the refusal's type, null when accepted
    } casos[] = {
        {"foto.png", kJpeg, "JPEG"},
        {"foto.jpg", kPng, nullptr},
        {"leia-me.png", "texto simples", nullptr},
        {"vazio.png", "", ""},
        {"quadro.bmp", "BM\x36\0\0\0", "BMP"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db::TQuery* linhas = imagens->Q_ImagemFichaTecnica;
        Botao("btnAdicionarFotoProduto")->Click();
        linhas->FieldByName("NOME_ARQUIVO")->SetAsString("anterior.png");
        TScript script;
        script.OpenFile().Answer(Arquivo(c.nome, c.bytes));
        if (c.recusa)
            script
                .Message(String("É possível inserir somente imagens com extensão (.PNG). A imagem selecionada é (.") +
                         c.recusa + ").")
                .Answer(mrOk);
        imagens->cxGridDBColumn23PropertiesButtonClick(nullptr);
        script.Verify();
        EXPECT_EQ(linhas->FieldByName("NOME_ARQUIVO")->AsString(), c.recusa ? "anterior.png" : c.nome);
        EXPECT_EQ(imagens->alterouImagem, c.recusa == nullptr);
        linhas->Cancel();
    }
}

// A pipe would hold the window on its first read, a device or a huge file
// could never be stored: each is refused at once, at the choice, saying
// why, and the row and the tab go on as if nothing had been chosen.
TEST_F(Imagens, AChoiceThatIsNoRegularFileOfASaneSizeIsRefusedAtTheChoice) {
    const fs::path origem = pasta.Pasta() / "origem";
    fs::create_directories(origem);
    const fs::path dispositivo = origem / "zero.png";
    fs::create_symlink("/dev/zero", dispositivo);
    const fs::path grande = Arquivo("grande.png", kPng);
    fs::resize_file(grande, (std::uintmax_t(256) << 20) + 1);  // sparse: takes no room
    const fs::path pastaPng = origem / "fotos.png";
    fs::create_directories(pastaPng);
    const fs::path tubo = origem / "tubo.png";
    ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
    const struct {
        fs::path arquivo;
        const char* recusa;
    } casos[] = {
        {dispositivo, "Não é um arquivo que possa ser aberto: "},
        {grande, "O arquivo é grande demais para ser aberto: "},
        {pastaPng, "Não é um arquivo que possa ser aberto: "},
        {tubo, "Não é um arquivo que possa ser aberto: "},
    };
    db::TQuery* linhas = imagens->Q_ImagemFichaTecnica;
    Botao("btnAdicionarFotoProduto")->Click();
    linhas->FieldByName("DESCRICAO")->SetAsString("Peça");
    linhas->FieldByName("NOME_ARQUIVO")->SetAsString("anterior.png");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.string());
        TScript script;
        script.OpenFile().Answer(c.arquivo.string());
        script.Message(c.recusa + c.arquivo.string()).Answer(mrOk);
        EXPECT_THROW(imagens->cxGridDBColumn23PropertiesButtonClick(nullptr), rtl::EAbort);
        script.Verify();
        EXPECT_EQ(linhas->FieldByName("NOME_ARQUIVO")->AsString(), "anterior.png");
        EXPECT_FALSE(imagens->alterouImagem);
        EXPECT_EQ(linhas->State(), db::dsInsert);
    }
    // The tab is not stuck on the refused file: a picture chosen next is
    // stored with its own bytes.
    TScript script;
    script.OpenFile().Answer(Arquivo("peca.png", kPng));
    imagens->cxGridDBColumn23PropertiesButtonClick(nullptr);
    script.Verify();
    linhas->Post();
    EXPECT_EQ(Valor("SELECT nome_arquivo || ':' || length(arquivo) FROM torel_pcp.imagens_ficha_tecnica"), "peca.png:16");
}

TEST_F(Imagens, APostedRowIsWrittenAtOnceWithItsBytesAndRefusedWithoutDescriptionOrFile) {
    db::TQuery* linhas = imagens->Q_ImagemFichaTecnica;
    Botao("btnAdicionarFotoProduto")->Click();
    {
        TScript script;
        script.Message("Atenção! É Obrigatório Informar a Descrição da Foto. Por favro verifique.").Answer(mrOk);
        EXPECT_THROW(linhas->Post(), rtl::EAbort);
        script.Verify();
    }
    linhas->FieldByName("DESCRICAO")->SetAsString("Peça inteira");
    {
        TScript script;
        script.Message("Atenção! É Obrigatório Informar a Foto do Produto. Por favro verifique.").Answer(mrOk);
        EXPECT_THROW(linhas->Post(), rtl::EAbort);
        script.Verify();
    }
    EXPECT_EQ(linhas->State(), db::dsInsert);
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.imagens_ficha_tecnica"), "0");
    // The cancelled row had taken key 21.
    linhas->Cancel();

    Insere("btnAdicionarFotoProduto", "Peça inteira", Arquivo("peca.png", kPng));
    Aba("tabFichaEmbalagemSecundaria");
    Insere("btnAdicionarFotoEmbalagemSecundaria", "Caixa", Arquivo("caixa.png", kPng + "caixa"));
    EXPECT_EQ(Valor("SELECT string_agg(id_imagens_ficha_tecnica || ':' || sequencial_produto || ':' || tipo_imagem || "
                    "':' || descricao || ':' || nome_arquivo || ':' || length(arquivo), ', ' ORDER BY 1) "
                    "FROM torel_pcp.imagens_ficha_tecnica"),
              "22:5:PR:Peça inteira:peca.png:16, 23:5:ES:Caixa:caixa.png:21");
    EXPECT_FALSE(linhas->UpdatesPending());
    // The tab shows its own kind only.
    EXPECT_EQ(linhas->RecordCount(), 1);
    Aba("tabFichaEmbalagemPrimaria");
    EXPECT_TRUE(linhas->IsEmpty());
}

TEST_F(Imagens, ChangingOnlyTheDescriptionKeepsTheStoredPicture) {
    Insere("btnAdicionarFotoProduto", "Peça", Arquivo("peca.png", kPng));
    Botao("btnAlterarFotoProduto")->Click();
    imagens->Q_ImagemFichaTecnica->FieldByName("DESCRICAO")->SetAsString("Peça inteira");
    imagens->Q_ImagemFichaTecnica->Post();
    EXPECT_EQ(Valor("SELECT descricao || ':' || (arquivo = decode('89504e470d0a1a0a0000000d49484452', 'hex')) "
                    "FROM torel_pcp.imagens_ficha_tecnica"),
              "Peça inteira:true");
}

TEST_F(Imagens, APictureThatCannotBeReadLeavesNoRowBehind) {
    TScript script;
    SemArquivo(script, kPng);
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.imagens_ficha_tecnica"), "0");
    // The row waits in the grid; once the file is back it is written with it.
    Arquivo("some.png", kPng);
    Botao("btnAdicionarFotoProduto")->Click();
    EXPECT_EQ(Valor("SELECT nome_arquivo || ':' || length(arquivo) FROM torel_pcp.imagens_ficha_tecnica"), "some.png:16");
    imagens->Q_ImagemFichaTecnica->Cancel();
}

// The file chosen is read again at the save and judged as at the choice:
// overwritten with other bytes or emptied meanwhile, nothing of it is
// stored, and the user is told why.
TEST_F(Imagens, APictureChangedBetweenTheChoiceAndTheSaveIsNotStored) {
    const struct {
        const char* como;
        std::string bytes;
        const char* tipo;
    } casos[] = {
        {"overwritten with a JPEG", kJpeg, "JPEG"},
        {"emptied", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        const std::string origem = Arquivo("frente.png", kPng);
        TScript script;
        script.OpenFile().Answer(origem);
        Escolhe("btnAdicionarFotoProduto", "Frente");
        script.Verify();
        Arquivo("frente.png", c.bytes);
        try {
            imagens->Q_ImagemFichaTecnica->Post();
            ADD_FAILURE() << "stored";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, "A imagem " + origem + " mudou depois de escolhida e não é mais uma imagem PNG (." +
                                     c.tipo + "); nada foi gravado. Escolha a imagem de novo.");
        }
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.imagens_ficha_tecnica"), "0");
        // Another tab and back drops the row that waits.
        Aba("tabFichaEmbalagemPrimaria");
        Aba("tabCaracteristicasProduto");
    }
    // A picture chosen and saved as it was is stored with its bytes.
    Insere("btnAdicionarFotoProduto", "Frente", Arquivo("frente.png", kPng));
    EXPECT_EQ(Valor("SELECT nome_arquivo || ':' || length(arquivo) FROM torel_pcp.imagens_ficha_tecnica"),
              "frente.png:16");
}

TEST_F(Imagens, ARowDroppedWithItsTabTakesItsChosenFileAlong) {
    Insere("btnAdicionarFotoProduto", "Peça", Arquivo("peca.png", kPng));
    TScript script;
    SemArquivo(script, kPng + "outra");
    // Another tab and back: the unwritten row is gone, and so is its file.
    Aba("tabFichaEmbalagemPrimaria");
    Aba("tabCaracteristicasProduto");
    Botao("btnAlterarFotoProduto")->Click();
    imagens->Q_ImagemFichaTecnica->FieldByName("DESCRICAO")->SetAsString("Peça inteira");
    imagens->Q_ImagemFichaTecnica->Post();
    EXPECT_EQ(Valor("SELECT string_agg(descricao || ':' || length(arquivo), ',') FROM torel_pcp.imagens_ficha_tecnica"),
              "Peça inteira:16");
}

TEST_F(Imagens, OpeningWritesTheStoredPictureIntoThePrivateFolderForTheViewer) {
    const fs::path privada = pasta.Privada();
    // No row: nothing to open and nothing said.
    Botao("btnAbrirFotoProduto")->Click();
    EXPECT_TRUE(abertos_.empty());

    Insere("btnAdicionarFotoProduto", "Peça", Arquivo("peca.jpg", kPng));
    Botao("btnAbrirFotoProduto")->Click();
    ASSERT_EQ(abertos_, std::vector<String>{(privada / "peca.jpg.png").string()});
    std::ifstream copia(abertos_[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copia), {}), kPng);

    // A name stored by another workstation stays a name in the private
    // folder; stored bytes that are no PNG reach no program.
    Sql("UPDATE torel_pcp.imagens_ficha_tecnica SET nome_arquivo = '..\\..\\Startup\\abre.desktop'");
    abertos_.clear();
    Botao("btnAbrirFotoProduto")->Click();
    EXPECT_EQ(abertos_, std::vector<String>{(privada / "abre.desktop.png").string()});
    Sql("UPDATE torel_pcp.imagens_ficha_tecnica SET nome_arquivo = 'x.png', arquivo = convert_to('#!/bin/sh', 'UTF8')");
    abertos_.clear();
    EXPECT_THROW(Botao("btnAbrirFotoProduto")->Click(), rtl::Exception);
    EXPECT_TRUE(abertos_.empty());

    // A row without its picture opens nothing either.
    Sql("UPDATE torel_pcp.imagens_ficha_tecnica SET arquivo = NULL");
    TScript script;
    script.Message("Atenção! Não foi possivem abrir a imagem ou imagem não localizada. Por favro verifique.").Answer(mrOk);
    Botao("btnAbrirFotoProduto")->Click();
    script.Verify();
    EXPECT_TRUE(abertos_.empty());
}

TEST_F(Imagens, DeleteAsksAndWritesAtOnceAndDisabledButtonsDoNothing) {
    Insere("btnAdicionarFotoProduto", "Peça", Arquivo("peca.png", kPng));
    {
        TScript script;
        script.Message("Deseja excluir registro?").Answer(mrNo);
        Botao("btnExcluirFotoProduto")->Click();
        script.Verify();
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.imagens_ficha_tecnica"), "1");
    Botao("btnExcluirFotoProduto")->SetEnabled(false);
    Botao("btnExcluirFotoProduto")->Click();
    // The menu clicks the visible tab's button, disabled too.
    dynamic_cast<TMenuItem*>(detalhe->FindComponent("MenuItem15"))->Click();
    Botao("btnExcluirFotoProduto")->SetEnabled(true);
    {
        TScript script;
        script.Message("Deseja excluir registro?").Answer(mrYes);
        dynamic_cast<TMenuItem*>(detalhe->FindComponent("MenuItem15"))->Click();
        script.Verify();
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.imagens_ficha_tecnica"), "0");
    EXPECT_TRUE(imagens->Q_ImagemFichaTecnica->IsEmpty());
}

}  // namespace
