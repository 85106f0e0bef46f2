// Printing from the desktop on Qt: a list's print shows its listing in the
// preview window, whose print goes through Qt's print dialog to the
// printer chosen there (here a PDF file, read back by pdftotext); the
// character printer's preview pages, prints to the installation's printer
// and closes with Esc.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <variant>

#include "framework/U_Preview.h"
#include "platform/charprint/preview.h"
#include "platform/report/pages.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/useractions.h"
#include "platform/ui_qt/binding.h"
#include "platform/ui_qt/windows.h"
#include "tests/platform/ui_qt/qtdriver.h"
#include "tests/platform/ui_qt/qthost.h"
#include "tests/support/readback.h"

using namespace ui;
using ui::qt::FromQt;
using ui::qt::ToQt;

namespace windowtest {

namespace {

// A folder of the test's own files.
struct TPasta {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("test_qt_print_" + std::to_string(::getpid()));
    TPasta() { std::filesystem::create_directories(dir); }
    ~TPasta() { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

std::string Conteudo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The next print dialog: the user chooses to print to the PDF file and
// presses Print. What the dialog offered is kept.
struct TDialogoImpressao {
    bool visto = false;
    int ultimaPagina = 0;
    explicit TDialogoImpressao(const std::string& pdf) {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, poll, pdf] {
            if (auto* dialog = dynamic_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                visto = true;
                ultimaPagina = dialog->maxPage();
                auto* arquivo = dialog->findChild<QLineEdit*>("filename");
                ASSERT_NE(arquivo, nullptr);
                arquivo->setText(QString::fromStdString(pdf));
                dialog->accept();
                *poll = nullptr;
                return;
            }
            QTimer::singleShot(5, [poll] {
                if (*poll) (*poll)();
            });
        };
        QTimer::singleShot(0, [poll] {
            if (*poll) (*poll)();
        });
    }
};

// An installation setting of the test's own, taken back afterwards.
struct TAmbiente {
    std::string nome;
    TAmbiente(const char* n, const std::string& valor) : nome(n) { ::setenv(n, valor.c_str(), 1); }
    ~TAmbiente() { ::unsetenv(nome.c_str()); }
};

}  // namespace

// The product list of the real shared object: "Imprime" shows the listing
// in the preview; "Imprime" there asks the print dialog, and the pages go
// to the printer chosen in it. No report printer is set up.
TEST(QtPrint, TheListsPrintShowsItsListingAndThePreviewPrintsThroughThePrintDialog) {
    ASSERT_EQ(std::getenv("TOREL_REPORT_PRINTER"), nullptr);
    TPasta pasta;
    const std::string pdf = pasta.Path("listagem.pdf");
    testsupport::TestDatabase::Get().LoadDemoData();
    auto ligado = HostLigado();
    hoststandin::THost& host = *ligado;
    auto driver = QtDriver();
    std::vector<String> linhas;
    String status;
    bool impresso = false;
    driver->Window("TF_Produtos", [&](TDriver& d) { d.Click("B_Print"); d.CloseBox(); });
    driver->Window("TF_Preview", [&](TDriver& d) {
        auto& preview = static_cast<framework::TF_Preview&>(d.Form());
        linhas = preview.ppViewer1->ViewRows();
        status = preview.ppViewer1->Status();
        qt::Screenshot(qt::WindowOf(preview), "listing_preview");
        TDialogoImpressao dialogo(pdf);
        d.Click("B_Imprime");
        impresso = dialogo.visto;
        EXPECT_EQ(dialogo.ultimaPagina, preview.ppViewer1->PageCount());
        d.Click("B_Sair");
    });
    driver->Run([&] { host.ExProdutos(true); });
    host.LibExit();
    host.Unload();

    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.front(), "Listagem Cadastro de Produtos");
    EXPECT_EQ(status.rfind("Página 1 de ", 0), 0u) << status;
    EXPECT_TRUE(impresso);
    const std::string texto = testsupport::Output("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(texto.find("Listagem Cadastro de Produtos"), std::string::npos) << texto;
    // The first product of the preview's page is on the paper, word by word.
    ASSERT_GE(linhas.size(), 3u);
    std::istringstream produto(linhas[2]);
    for (std::string palavra; produto >> palavra;) EXPECT_NE(texto.find(palavra), std::string::npos) << palavra;
}

namespace {

// The product list's grid as the user sees it: the first columns' titles and
// texts in view, each column's cells top to bottom.
struct TGradeVista {
    std::vector<std::string> titulos;
    std::vector<std::vector<std::string>> colunas;
};

TGradeVista GradeVista(ui::TForm& lista, int colunas) {
    auto* grade = dynamic_cast<ui::TControl*>(lista.FindComponent("grdMaterial"));
    auto* tabela = grade ? qt::WidgetOf(*grade)->findChild<QTableWidget*>() : nullptr;
    TGradeVista vista;
    if (!tabela) return vista;
    for (int c = 0; c < std::min(colunas, tabela->columnCount()); ++c) {
        vista.titulos.push_back(FromQt(tabela->horizontalHeaderItem(c)->text()));
        vista.colunas.emplace_back();
        for (int r = 0; r < tabela->rowCount(); ++r)
            if (QTableWidgetItem* item = tabela->item(r, c); item && !item->text().isEmpty())
                vista.colunas.back().push_back(FromQt(item->text()));
    }
    return vista;
}

// The product list printed from the desktop to a PDF file, after Steps in
// the list: the grid's first columns as they showed, the paper's text, and
// the texts the pages cut at their boxes' edges (a PDF reader still reads
// those whole).
struct TListaImpressa {
    TGradeVista vista;
    std::string papel;
    std::set<std::string> cortados;
};

TListaImpressa ListaImpressa(const std::function<void(ui::TForm&)>& steps) {
    TPasta pasta;
    const std::string pdf = pasta.Path("lista.pdf");
    testsupport::TestDatabase::Get().LoadDemoData();
    auto ligado = HostLigado();
    TListaImpressa lista;
    auto driver = QtDriver();
    driver->Window("TF_Produtos", [&](TDriver& d) {
        steps(d.Form());
        ui::qt::TWindows::Current()->SyncAll();
        lista.vista = GradeVista(d.Form(), 5);
        d.Click("B_Print");
        d.CloseBox();
    });
    driver->Window("TF_Preview", [&](TDriver& d) {
        for (const report::TPage& page : static_cast<framework::TF_Preview&>(d.Form()).ppViewer1->Pages())
            for (const report::TPrimitive& item : page.Items)
                if (const auto* run = std::get_if<report::TTextRun>(&item); run && run->Clip)
                    lista.cortados.insert(run->Text);
        TDialogoImpressao dialogo(pdf);
        d.Click("B_Imprime");
        d.Click("B_Sair");
    });
    driver->Run([&] { ligado->ExProdutos(true); });
    ligado->LibExit();
    ligado->Unload();
    lista.papel = testsupport::Output("pdftotext -layout '" + pdf + "' -");
    return lista;
}

ui::TcxGridDBColumn* ColunaDaLista(ui::TForm& lista, const char* campo) {
    auto* visao = dynamic_cast<ui::TcxGridDBTableView*>(lista.FindComponent("grdMaterialDBTableView1"));
    return visao ? visao->GetColumnByFieldName(campo) : nullptr;
}

}  // namespace

// The listing takes each column at the width the screen shows it, so a text
// the grid shows whole prints whole; a column dragged narrower prints cut,
// as on the screen, and one dragged wider prints whole.
TEST(QtPrint, TheListPrintsEveryTextTheGridShowsWholeAtTheWidthOnScreen) {
    struct TCaso {
        const char* nome;
        int descricao;  // the width the description is dragged to (0: as fitted)
        bool descricoesInteiras;
    };
    for (const TCaso& caso : {TCaso{"as fitted", 0, true}, TCaso{"dragged narrower", 40, false},
                              TCaso{"dragged wider", 320, true}}) {
        SCOPED_TRACE(caso.nome);
        const TListaImpressa lista = ListaImpressa([&](ui::TForm& janela) {
            if (caso.descricao == 0) return;
            ui::TcxGridDBColumn* coluna = ColunaDaLista(janela, "DESCRICAO_PRODUTO");
            ASSERT_NE(coluna, nullptr);
            auto* grade = dynamic_cast<ui::TControl*>(janela.FindComponent("grdMaterial"));
            ui::user::SizeColumn(*grade, coluna->Width, caso.descricao);
        });
        const TGradeVista& vista = lista.vista;
        ASSERT_EQ(vista.titulos.size(), 5u);
        ASSERT_EQ(vista.titulos[2], "Descrição");
        for (size_t c = 0; c < vista.colunas.size(); ++c) {
            ASSERT_FALSE(vista.colunas[c].empty()) << vista.titulos[c];
            const bool inteiras = c != 2 || caso.descricoesInteiras;
            for (const std::string& texto : vista.colunas[c]) {
                if (inteiras) {
                    EXPECT_EQ(lista.cortados.count(texto), 0u) << "cut: " << vista.titulos[c] << ": " << texto;
                    EXPECT_NE(lista.papel.find(texto), std::string::npos) << vista.titulos[c] << ": " << texto;
                } else if (texto.size() > 8) {
                    EXPECT_EQ(lista.cortados.count(texto), 1u) << "not cut: " << texto;
                }
            }
        }
    }
}

// Two pages of a character report on the preview: it shows one page at a
// time, pages, prints both to the installation's printer and closes with
// Esc.
TEST(QtPrint, TheCharacterPrintersPreviewPagesPrintsToThePrinterAndClosesWithEsc) {
    TPasta pasta;
    const std::string saida = pasta.Path("impressora.txt");
    TAmbiente impressora("TOREL_PRINTER", "file:" + saida);
    charprint::TRDprint printer;
    printer.TamanhoQteLinhas = 4;
    printer.TamanhoQteColunas = 30;
    printer.OpcoesPreview.Preview = true;
    bool fechou = false;
    auto driver = QtDriver();
    driver->Window("RDpreview", [&](TDriver& d) {
        auto& preview = static_cast<charprint::TRDpreview&>(d.Form());
        QWidget* window = qt::WindowOf(preview);
        auto* pagina = window->findChild<QPlainTextEdit*>();
        ASSERT_NE(pagina, nullptr);
        EXPECT_EQ(pagina->toPlainText().split('\n').front(), "NOTA DE ENTRADA   1");
        EXPECT_EQ(preview.L_Pagina->Caption, "Página 1 de 2");
        EXPECT_FALSE(qt::WidgetOf(*preview.B_Anterior)->isEnabled());
        qt::Screenshot(window, "charprint_preview");
        d.Click("B_Proxima");
        EXPECT_EQ(pagina->toPlainText().split('\n').front(), "CONTINUACAO");
        EXPECT_EQ(preview.L_Pagina->Caption, "Página 2 de 2");
        EXPECT_FALSE(qt::WidgetOf(*preview.B_Proxima)->isEnabled());
        d.Click("B_Imprimir");
        d.Press(VK_ESCAPE);
        fechou = preview.ModalResult != mrNone;
    });
    driver->Run([&] {
        printer.Abrir();
        printer.Imp(1, 1, "NOTA DE ENTRADA");
        printer.Imp(1, 19, "1");
        printer.Imp(3, 5, "Item 1");
        printer.NovaPagina();
        printer.Imp(1, 1, "CONTINUACAO");
        printer.Fechar();
    });
    EXPECT_TRUE(fechou);
    // Written by hand: each page as its lines, a form feed after each.
    EXPECT_EQ(Conteudo(saida), "NOTA DE ENTRADA   1\n\n    Item 1\n\n\fCONTINUACAO\n\n\n\n\f");
    EXPECT_FALSE(printer.Aberto());
}

}  // namespace windowtest
