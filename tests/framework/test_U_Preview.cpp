// The preview window over a report of several pages: the report produced
// when the page box first takes the focus, paging by buttons, by number and
// by keys, scrolling, the zoom list and the menu's shortcuts.

#include <gtest/gtest.h>

#include "framework/C_Print_Form5.h"
#include "framework/U_Preview.h"
#include "tests/platform/report/listing.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::TF_Preview;
using reporttest::Listing;
using ui::test::TScript;
using ui::test::TUser;

namespace {

// 250 products on pages of 595 x 842 points: between the
// margins of 10 mm, 785 points less 78 for the page header, the column
// titles and the footer hold 52 rows of 13.5 points, so five pages.
class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        listagem.report.Page.PaperWidth = 595;
        listagem.report.Page.PaperHeight = 842;
        listagem.report.BeforePrint = [this](report::TReport*) {
            ++Producoes;
            if (Falha) throw rtl::Exception("Sem dados");
        };
        form = CreateForm<TF_Preview>(&owner);
        // A viewer 595 + 2 x 30 pixels wide: at page width one pixel a
        // point, so a page is 842 + 60 = 902 pixels tall; 400 of them show.
        form->ppViewer1->Width = 655;
        form->ppViewer1->Height = 400;
    }
    void TearDown() override { form->Free(); }

    // Runs the preview with these steps, then closes it with "&Sair".
    void Executa(const std::function<void(TUser&)>& passos) {
        TScript script;
        script.Window("F_Preview").Do("the user", passos).Click("B_Sair");
        form->Execute(&listagem.report);
    }

    static int Caixa(TUser& user) { return int(user.Find<framework::TNumEdit>("NumEdit1").Value()); }
    static TppViewer& Viewer(TUser& user) { return user.Find<TppViewer>("ppViewer1"); }

    std::unique_ptr<reporttest::TMemDataSet> produtos = reporttest::Products(250);
    Listing listagem{produtos.get()};
    rtl::TComponent owner;
    TF_Preview* form = nullptr;
    int Producoes = 0;
    bool Falha = false;
};

}  // namespace

TEST_F(Preview, OpensOnTheFirstPageAtPageWidthWithTheBoxAndTheStatus) {
    Executa([](TUser& user) {
        TppViewer& v = Viewer(user);
        EXPECT_EQ(user.Form().ActiveControl()->Name(), "NumEdit1");
        ASSERT_EQ(v.PageCount(), 5);
        EXPECT_EQ(v.AbsolutePageNo(), 1);
        EXPECT_EQ(v.ZoomSetting(), zsPageWidth);
        EXPECT_DOUBLE_EQ(v.Scale(), 1.0);
        EXPECT_EQ(v.VertScrollBar.Range(), 902);
        EXPECT_EQ(v.VertScrollBar.Position(), 0);
        EXPECT_EQ(v.HorzScrollBar.Max(), 0);  // the whole width shows
        EXPECT_EQ(Caixa(user), 1);
        EXPECT_EQ(user.Find<TLabel>("L_Status").Caption, "Página 1 de 5");
        EXPECT_EQ(user.Find<TComboBox>("AdrockComboBox1").Text(), "Largura da Página");
        EXPECT_EQ(v.ViewRows()[0], "Listagem de Produtos");
        EXPECT_EQ(v.ViewRows()[2], "1 " + reporttest::Description(1) + " 1,25");
    });
}

TEST_F(Preview, TheReportIsProducedOncePerShowing) {
    Executa([](TUser& user) {
        user.Focus("AdrockComboBox1");
        user.Focus("NumEdit1");
    });
    EXPECT_EQ(Producoes, 1);
    Executa([](TUser&) {});
    EXPECT_EQ(Producoes, 2);
}

TEST_F(Preview, APageByNumberAndByTheButtonsAlwaysShownInTheBox) {
    Executa([](TUser& user) {
        TppViewer& v = Viewer(user);
        user.Type("4");
        user.Press(VK_RETURN);
        EXPECT_EQ(v.AbsolutePageNo(), 4);
        user.Click("SpeedButton5");
        EXPECT_EQ(v.AbsolutePageNo(), 5);
        EXPECT_EQ(Caixa(user), 5);
        user.Click("SpeedButton5");  // there is no page after the last
        EXPECT_EQ(v.AbsolutePageNo(), 5);
        user.Click("SpeedButton3");
        EXPECT_EQ(Caixa(user), 1);
        user.Click("SpeedButton6");
        EXPECT_EQ(Caixa(user), 5);
        user.Click("SpeedButton4");
        EXPECT_EQ(Caixa(user), 4);
        EXPECT_EQ(user.Find<TLabel>("L_Status").Caption, "Página 4 de 5");

        // Beyond the report: its nearest page, and the box says which.
        for (auto [digitado, pagina] : {std::pair{"99", 5}, std::pair{"0", 1}}) {
            user.Type(digitado);
            user.Press(VK_RETURN);
            EXPECT_EQ(v.AbsolutePageNo(), pagina) << digitado;
            EXPECT_EQ(Caixa(user), pagina) << digitado;
        }
        // Leaving the box goes to its page as Enter does.
        user.Type("3");
        user.Focus("AdrockComboBox1");
        EXPECT_EQ(v.AbsolutePageNo(), 3);
    });
}

TEST_F(Preview, PageDownScrollsThroughAPageThenOpensTheNextAtItsTop) {
    Executa([](TUser& user) {
        TppViewer& v = Viewer(user);
        // 902 - 400 = 502 pixels to scroll, 10 increments of 8 at a time.
        std::vector<int> posicoes;
        for (int i = 0; i < 7; ++i) {
            user.Press(VK_NEXT);
            posicoes.push_back(v.VertScrollBar.Position());
        }
        EXPECT_EQ(posicoes, (std::vector<int>{80, 160, 240, 320, 400, 480, 502}));
        EXPECT_EQ(v.AbsolutePageNo(), 1);
        user.Press(VK_NEXT);
        EXPECT_EQ(v.AbsolutePageNo(), 2);
        EXPECT_EQ(v.VertScrollBar.Position(), 0);
        EXPECT_EQ(Caixa(user), 2);

        // Page Up on the top of page 3 shows the bottom of page 2.
        user.Type("3");
        user.Press(VK_RETURN);
        v.VertScrollBar.SetPosition(0);
        user.Press(VK_PRIOR);
        EXPECT_EQ(v.AbsolutePageNo(), 2);
        EXPECT_EQ(v.VertScrollBar.Position(), 502);
        user.Press(VK_PRIOR);
        EXPECT_EQ(v.VertScrollBar.Position(), 422);
        EXPECT_EQ(v.AbsolutePageNo(), 2);
    });
}

TEST_F(Preview, TheOtherKeysOfThePageBox) {
    Executa([](TUser& user) {
        TppViewer& v = Viewer(user);
        user.Press(VK_END);
        EXPECT_EQ(v.VertScrollBar.Position(), 502);
        user.Press(VK_UP);
        EXPECT_EQ(v.VertScrollBar.Position(), 494);
        user.Press(VK_HOME);
        EXPECT_EQ(v.VertScrollBar.Position(), 0);
        user.Press(VK_DOWN);
        EXPECT_EQ(v.VertScrollBar.Position(), 8);
        user.Press(VK_END, {ssCtrl});
        EXPECT_EQ(v.AbsolutePageNo(), 5);
        user.Press(VK_HOME, {ssCtrl, ssShift});  // not Ctrl alone: the top of the page
        EXPECT_EQ(v.AbsolutePageNo(), 5);
        EXPECT_EQ(v.VertScrollBar.Position(), 0);
        user.Press(VK_HOME, {ssCtrl});
        EXPECT_EQ(v.AbsolutePageNo(), 1);

        // At 150% the page is wider than the viewer: Right and Left scroll it.
        user.Select("AdrockComboBox1", "150%");
        EXPECT_EQ(user.Form().ActiveControl()->Name(), "NumEdit1");
        EXPECT_EQ(v.HorzScrollBar.Range(), 1250);  // 595 x 2 + 60
        user.Press(VK_RIGHT);
        user.Press(VK_RIGHT);
        user.Press(VK_LEFT);
        EXPECT_EQ(v.HorzScrollBar.Position(), 8);
    });
}

TEST_F(Preview, TheZoomList) {
    Executa([](TUser& user) {
        TppViewer& v = Viewer(user);
        struct Caso {
            const char* entrada;
            TppZoomSetting setting;
            int zoom;  // percent of the printed size
        };
        // Page width: 595 of 655 - 60 pixels, 75% of 96/72; whole page: the
        // height, 340 of 842 x 4/3.
        const Caso casos[] = {{"Página Inteira", zsWholePage, 30}, {"Tamanho Normal", zsPercentage, 100},
                              {"10%", zsPercentage, 10},          {"25%", zsPercentage, 25},
                              {"50%", zsPercentage, 50},          {"75%", zsPercentage, 75},
                              {"100%", zsPercentage, 100},        {"150%", zsPercentage, 150},
                              {"Largura da Página", zsPageWidth, 75}};
        for (const auto& c : casos) {
            user.Select("AdrockComboBox1", c.entrada);
            EXPECT_EQ(v.ZoomSetting(), c.setting) << c.entrada;
            EXPECT_EQ(v.CalculatedZoom(), c.zoom) << c.entrada;
        }
        user.Select("AdrockComboBox1", "Tamanho Normal");
        const double normal = v.Scale();
        user.Select("AdrockComboBox1", "100%");
        EXPECT_DOUBLE_EQ(v.Scale(), normal);
    });
}

TEST_F(Preview, TheMenusShortcutsAndPrinting) {
    std::vector<size_t> impressos;
    auto imprime = report::TReport::PrintPages;
    report::TReport::PrintPages = [&](report::TReport&, const report::TPages& pages) { impressos.push_back(pages.size()); };
    TScript script;
    script.Window("F_Preview")
        .Press('Z', {ssCtrl})
        .Do("the zoom list", [](TUser& user) { EXPECT_EQ(user.Form().ActiveControl()->Name(), "AdrockComboBox1"); })
        .Press('G', {ssCtrl})
        .Do("the page box", [](TUser& user) { EXPECT_EQ(user.Form().ActiveControl()->Name(), "NumEdit1"); })
        .Press('P', {ssCtrl})
        .Click("B_Imprime")
        .Press(VK_ESCAPE);
    form->Execute(&listagem.report);
    report::TReport::PrintPages = imprime;
    EXPECT_EQ(impressos, (std::vector<size_t>{5, 5}));
}

TEST_F(Preview, ThePrintWindowsPreviewStep) {
    auto* print = CreateForm<framework::TF_Print_Form5>(&owner);
    TScript script;
    script.Window("TF_Preview")
        .Do("the report", [](TUser& user) { EXPECT_EQ(Viewer(user).PageCount(), 5); })
        .Press(VK_ESCAPE);
    print->Preview(print, &listagem.report);
    script.Verify();
    // The window is freed afterwards, also when its run fails.
    EXPECT_EQ(Application->FindComponent("F_Preview"), nullptr);
    Falha = true;  // the report fails as the window opens
    EXPECT_THROW(print->Preview(print, &listagem.report), rtl::Exception);
    EXPECT_EQ(Application->FindComponent("F_Preview"), nullptr);
    print->Free();
}
