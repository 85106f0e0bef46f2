// The technical sheet's document on the product window, on the real server:
// written to the sheet at once, for every product of the sheet, and opened
// as a checked copy for the viewer.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testing.h"
#include "platform/ui/useractions.h"
#include "products/sheets/U_DocumentoLink.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheDocumento.h"
#include "tests/products/products_fixture.h"
#include "tests/products/webservice.h"

using namespace ui;
using namespace products;
using namespace productstest;
using ui::test::TWindowScript;

namespace {

namespace fs = std::filesystem;

const std::string kPdf("%PDF-1.4\n1 0 obj\n");

// Products 5 and 1 share sheet 12.
const char* const kFicha = R"(
DELETE FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica IN (900, 901);
INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, descricao) VALUES (900, 12, 'ACÉM');
UPDATE torel_ven.produto SET id_ficha_tecnica = 900 WHERE sequencial_produto IN (1, 5);
)";

class Documento : public TRegistroAberto {
protected:
    Documento() : TRegistroAberto(kFicha, 5) {}
    void SetUp() override {
        TRegistroAberto::SetUp();
        lista->Q_Produto->Edit();
        documento = detalhe->Documento;
        ficha = dynamic_cast<TDBEdit*>(detalhe->FindComponent("edtFichaTecnica"));
        ASSERT_NE(ficha, nullptr);
    }
    std::string Pdf(const char* nome) { return pasta.Arquivo("docs", nome, kPdf); }
    std::string Caminho() { return Valor("SELECT coalesce(caminho_documento, '-') FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica = 900"); }
    String Rotulo() const { return detalhe->lblNomeDocumento->Caption; }
    String NoProduto() const { return lista->Q_Produto->FieldByName("CAMINHO_DOCUMENTO")->AsString(); }

    TDocumentoFichaTecnica* documento = nullptr;
    TDBEdit* ficha = nullptr;
    TPastaTemporaria pasta{"documento"};
    std::vector<String>& abertos_ = pasta.Abertos;
};

TEST_F(Documento, AttachingWritesTheSheetAtOnceAndSurvivesTheProductsCancel) {
    ASSERT_EQ(ficha->Text(), "12");
    const std::string caminho = Pdf("Ficha 12.pdf");
    TScript script;
    script.OpenFile().Answer(caminho);
    documento->btnAdicDocumentoClick(nullptr);
    script.Verify();
    EXPECT_EQ(Caminho(), caminho);
    EXPECT_EQ(Rotulo(), "Ficha 12.pdf");
    EXPECT_EQ(NoProduto(), caminho);
    lista->Q_Produto->Cancel();
    EXPECT_EQ(Caminho(), caminho);

    // The sheet's other product sees it too, and loses it with the remove.
    ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(1)));
    lista->Q_Produto->Edit();
    documento->btnExcDocumentoClick(nullptr);
    EXPECT_EQ(Caminho(), "-");
    EXPECT_EQ(Rotulo(), "Nenhum");
    EXPECT_EQ(NoProduto(), "");
}

// Opening the product shows the file name of the path the sheet stores,
// whichever workstation stored it.
TEST_F(Documento, TheOpeningShowsTheFileNameOfTheStoredPath) {
    lista->Q_Produto->Cancel();
    const struct {
        const char* caminho;
        const char* rotulo;
    } casos[] = {{"C:\\Fichas\\FT 106.pdf", "FT 106.pdf"},
                 {"\\\\servidor\\fichas\\FT 106.pdf", "FT 106.pdf"},
                 {"/srv/fichas/FT 106.pdf", "FT 106.pdf"},
                 {"C:\\Fichas\\", "Nenhum"},
                 {" ", "Nenhum"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        Sql("UPDATE torel_pcp.ficha_tecnica SET caminho_documento = '" + std::string(c.caminho) +
            "' WHERE id_ficha_tecnica = 900");
        lista->ReabreMantendoPosicao();
        ASSERT_EQ(lista->Q_Produto->FieldByName("CAMINHO_DOCUMENTO")->AsString(), c.caminho);
        TScript script;
        script.Window("TF_ProdutosDetalhe")
            .Do("the link", [&](ui::test::TUser&) { EXPECT_EQ(Rotulo(), c.rotulo); })
            .Click("B_Sair");
        ui::test::TUser(*lista).Click("B_Altera");
        script.Verify();
    }
}

TEST_F(Documento, EachActionNeedsASheetAndAFileThatExists) {
    ficha->SetText("  ");
    detalhe->lblNomeDocumento->Caption = "Ficha 12.pdf";
    const std::string falta = "É necessário existir uma ficha técnica relacionada ao produto!";
    const std::function<void()> acoes[] = {[this] { documento->btnAdicDocumentoClick(nullptr); },
                                           [this] { documento->btnExcDocumentoClick(nullptr); },
                                           [this] { documento->lblNomeDocumentoClick(nullptr); }};
    for (const auto& acao : acoes) {
        TScript script;
        script.Message(falta).Answer(mrOk);
        EXPECT_THROW(acao(), rtl::EAbort);
        script.Verify();
    }
    // The link forgets the name it showed.
    EXPECT_EQ(Rotulo(), "Nenhum");

    ficha->SetText("12");
    TScript script;
    script.OpenFile().Answer((pasta.Pasta() / "sumiu.pdf").string());
    script.Message("O arquivo não foi encontrado!").Answer(mrOk);
    EXPECT_THROW(documento->btnAdicDocumentoClick(nullptr), rtl::EAbort);
    script.OpenFile().Cancel();
    documento->btnAdicDocumentoClick(nullptr);
    script.Verify();
    EXPECT_EQ(Caminho(), "-");
}

TEST_F(Documento, AFailedAttachSaysSoAndResetsTheLink) {
    // A sheet code that names no sheet, or more than one, stores nothing,
    // and says so.
    ficha->SetText("99");
    TScript script;
    script.OpenFile().Answer(Pdf("ficha.pdf"));
    script.Message("Erro ao Anexar o Arquivo. Por favor verifique. Ficha técnica 99 não encontrada.").Answer(mrOk);
    documento->btnAdicDocumentoClick(nullptr);
    script.Verify();
    // Two sheets of one code, as stored before codes were made unique.
    Sql("DROP INDEX torel_pcp.ficha_tecnica_codigo;"
        "INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, descricao) VALUES (901, 12, 'OUTRA')");
    ficha->SetText("12");
    script.OpenFile().Answer(Pdf("ficha.pdf"));
    script.Message("Erro ao Anexar o Arquivo. Por favor verifique. Mais de uma ficha técnica com o código 12.").Answer(mrOk);
    documento->btnAdicDocumentoClick(nullptr);
    script.Verify();
    EXPECT_EQ(Valor("SELECT count(caminho_documento) FROM torel_pcp.ficha_tecnica"), "0");
    Sql("DELETE FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica = 901;"
        "CREATE UNIQUE INDEX ficha_tecnica_codigo ON torel_pcp.ficha_tecnica (codigo_ficha_tecnica)");
    EXPECT_EQ(Rotulo(), "Nenhum");
    EXPECT_EQ(NoProduto(), "");

    ficha->SetText("12");
    Sql("ALTER TABLE torel_pcp.ficha_tecnica ADD CONSTRAINT recusa_teste CHECK (caminho_documento NOT LIKE '%recusa%')");
    script.OpenFile().Answer(Pdf("recusa.pdf"));
    script.MessageContaining("Erro ao Anexar o Arquivo. Por favor verifique.").Answer(mrOk);
    documento->btnAdicDocumentoClick(nullptr);
    script.Verify();
    Sql("ALTER TABLE torel_pcp.ficha_tecnica DROP CONSTRAINT recusa_teste");
    EXPECT_EQ(Caminho(), "-");
    EXPECT_EQ(Rotulo(), "Nenhum");
}

TEST_F(Documento, TheLinkOpensACopyOrAttachesWhenThereIsNone) {
    // No document: the click attaches one.
    detalhe->lblNomeDocumento->Caption = "Nenhum";
    const std::string caminho = Pdf("Ficha 12.pdf");
    TScript script;
    script.OpenFile().Answer(caminho);
    documento->lblNomeDocumentoClick(nullptr);
    script.Verify();
    EXPECT_TRUE(abertos_.empty());

    // What the sheet holds opens, also after the product's changes are undone.
    lista->Q_Produto->Cancel();
    documento->lblNomeDocumentoClick(nullptr);
    const fs::path copia = pasta.Privada() / "Ficha 12.pdf";
    EXPECT_EQ(abertos_, std::vector<String>{copia.string()});

    // A path of another workstation says it is not here.
    Sql("UPDATE torel_pcp.ficha_tecnica SET caminho_documento = '\\\\servidor\\fichas\\Ficha 12.pdf' "
        "WHERE id_ficha_tecnica = 900");
    try {
        documento->lblNomeDocumentoClick(nullptr);
        ADD_FAILURE() << "opened";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message, "O arquivo não foi encontrado neste computador: \\\\servidor\\fichas\\Ficha 12.pdf");
    }
    EXPECT_EQ(abertos_.size(), 1u);
}

// A web server on 127.0.0.1 that keeps the plant's documents: a PDF, a
// page that is no PDF, one moved to another address, one that is not
// there and one far too large to be a document.
class TServidorDocumentos : public testsupport::TServidorLocal {
public:
    TServidorDocumentos() {
        Servidor().Get("/fichas/ficha12.pdf", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(kPdf, "application/pdf");
        });
        Servidor().Get("/fichas/pagina.pdf", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>Acesso negado</html>", "text/html");
        });
        Servidor().Get("/antigo/ficha.pdf", [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("/fichas/ficha12.pdf");
        });
        Servidor().Get("/fichas/enorme.pdf", [](const httplib::Request&, httplib::Response& r) {
            r.set_content_provider(size_t(1) << 30, "application/pdf",
                                   [](size_t, size_t tamanho, httplib::DataSink& sink) {
                                       const std::string bloco(std::min<size_t>(tamanho, 65536), 'x');
                                       return sink.write(bloco.data(), bloco.size());
                                   });
        });
        Inicia();
    }
    std::string Url(const std::string& caminho) const {
        return "http://127.0.0.1:" + std::to_string(Porta()) + caminho;
    }
};

// A document stored as an address is fetched and opened like a file of
// this machine, with the same checks: only a PDF reaches the viewer.
TEST_F(Documento, ADocumentAtAnAddressIsFetchedAndOpenedOnlyWhenItIsAPdf) {
    TServidorDocumentos servidor;
    auto guarda = [this](const std::string& endereco) {
        Sql("UPDATE torel_pcp.ficha_tecnica SET caminho_documento = '" + endereco + "' WHERE id_ficha_tecnica = 900");
    };
    const fs::path copia = pasta.Privada() / "ficha12.pdf";

    guarda(servidor.Url("/fichas/ficha12.pdf?versao=3"));
    detalhe->lblNomeDocumento->Caption = NomeDocumento(servidor.Url("/fichas/ficha12.pdf?versao=3"));
    EXPECT_EQ(Rotulo(), "ficha12.pdf");
    EXPECT_EQ(NomeDocumento(servidor.Url("")), "Nenhum") << "an address without a file name";
    // Each transfer shows its window until it ends.
    auto busca = [this] {
        TScript script;
        script.Window("TF_Progresso").Wait();
        documento->lblNomeDocumentoClick(nullptr);
    };
    busca();
    EXPECT_EQ(abertos_, std::vector<String>{copia.string()});
    std::ifstream lido(copia, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lido), {}), kPdf);

    abertos_.clear();
    guarda(servidor.Url("/antigo/ficha.pdf"));
    busca();
    EXPECT_EQ(abertos_, std::vector<String>{(pasta.Privada() / "ficha.pdf").string()}) << "the move is followed";

    const struct {
        std::string caminho, mensagem;
    } recusas[] = {
        {"/fichas/pagina.pdf", "O arquivo não é um documento PDF: pagina.pdf"},
        {"/fichas/sumiu.pdf", "Não foi possível obter o documento. O servidor respondeu 404 para " +
                                  servidor.Url("/fichas/sumiu.pdf")},
        {"/fichas/enorme.pdf", "Não foi possível obter o documento. O documento passa de 256 MB: " +
                                   servidor.Url("/fichas/enorme.pdf")},
    };
    abertos_.clear();
    for (const auto& r : recusas) {
        guarda(servidor.Url(r.caminho));
        try {
            busca();
            ADD_FAILURE() << r.caminho << " opened";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, r.mensagem);
        }
    }
    EXPECT_TRUE(abertos_.empty());
    EXPECT_FALSE(fs::exists(pasta.Privada() / "pagina.pdf"));
}

// A document without end, an address that takes the call and never
// answers, and the user's cancel: the window answers while the transfer
// runs, the copy never passes its bound, the transfer is stopped (by the
// bound, by the stall limit, by the user), and no copy is left or opened.
TEST_F(Documento, AnEndlessOrSilentTransferIsStoppedWhileTheWindowAnswers) {
    testsupport::TServidorSemFim servidor;
    testsupport::TServidorMudo mudo;
    const std::string semFim = servidor.Url() + "/fichas/sem-fim.pdf";
    const std::string calado = mudo.Url() + "/fichas/calado.pdf";
    const size_t limite = size_t(256) << 20;
    // What the window showed while the transfer ran, the window still open.
    std::vector<String> vistos;
    auto acompanha = [&vistos](TUser& u) {
        auto& rotulo = u.Find<TLabel>("lblProgresso");
        while (u.Form().ModalResult == mrNone) {
            vistos.push_back(rotulo.Caption);
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    auto responde = [](TUser& u) {
        EXPECT_EQ(u.Find<TLabel>("lblProgresso").Caption, "Aguardando o servidor...");
        EXPECT_EQ(u.Form().ModalResult, mrNone);
        u.Press(VK_TAB);  // the window takes keys while it waits
    };
    const struct {
        const char* como;
        std::string endereco;
        std::function<void(TWindowScript&)> usuario;
        std::string mensagem;  // empty: the silent abort of a cancel
    } casos[] = {
        {"endless", semFim, [&](TWindowScript& w) { w.Do("watches the progress", acompanha); },
         "Não foi possível obter o documento. O documento passa de 256 MB: " + semFim},
        {"silent", calado, [&](TWindowScript& w) { w.Do("acts in the window", responde).Wait(); },
         "Não foi possível obter o documento. A transferência parou: nada chegou do servidor em 5 segundos: " + calado},
        {"cancelled", calado, [&](TWindowScript& w) { w.Do("acts in the window", responde).Click("btnCancelar"); }, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        Sql("UPDATE torel_pcp.ficha_tecnica SET caminho_documento = '" + c.endereco + "' WHERE id_ficha_tecnica = 900");
        detalhe->lblNomeDocumento->Caption = NomeDocumento(c.endereco);
        testsupport::TPicoMemoria memoria;
        TScript script;
        c.usuario(script.Window("TF_Progresso"));
        try {
            documento->lblNomeDocumentoClick(nullptr);
            ADD_FAILURE() << "opened";
        } catch (const rtl::EAbort&) {
            EXPECT_EQ(c.mensagem, "") << "cancelled without being asked";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, c.mensagem);
        }
        script.Verify();
        EXPECT_LT(memoria.Crescimento(), 64l << 20) << "the document is not held in memory";
        EXPECT_TRUE(abertos_.empty());
        EXPECT_TRUE(!fs::exists(pasta.Privada()) || fs::is_empty(pasta.Privada())) << "a copy was left";
    }
    // The endless body: the client stopped at the bound (besides what the
    // sockets hold), and the window showed the bytes as they came.
    EXPECT_GE(servidor.Enviados(), limite);
    EXPECT_LT(servidor.Enviados(), limite + (size_t(64) << 20));
    EXPECT_NE(std::find_if(vistos.begin(), vistos.end(), [](const String& v) { return v.rfind("Recebidos ", 0) == 0; }),
              vistos.end());
}

}  // namespace

namespace {

TEST_F(Documento, TheLinkIsBoldUnderThePointerAndRedWhilePressed) {
    TLabel& rotulo = *detalhe->lblNomeDocumento;
    EXPECT_EQ(rotulo.Font.Style, TFontStyles{fsUnderline});
    user::MouseEnter(rotulo);
    EXPECT_EQ(rotulo.Cursor, crHandPoint);
    EXPECT_EQ(rotulo.Font.Style, (TFontStyles{fsBold, fsUnderline}));
    user::MouseDown(rotulo);
    EXPECT_EQ(rotulo.Font.Color, clRed);
    user::MouseUp(rotulo);
    EXPECT_EQ(rotulo.Font.Color, clNavy);
    user::MouseLeave(rotulo);
    EXPECT_EQ(rotulo.Cursor, crDefault);
    EXPECT_EQ(rotulo.Font.Style, TFontStyles{fsUnderline});
}

}  // namespace
