// The preview window on Qt: the report's page drawn in the viewer as a
// person reads it, following the model's page and scrolling.

#include <gtest/gtest.h>

#include <QWidget>

#include "framework/U_Preview.h"
#include "platform/ui_qt/renderer.h"
#include "tests/platform/report/listing.h"
#include "tests/platform/ui_qt/qtdriver.h"

using namespace ui;

namespace windowtest {

TEST(QtPreview, ThePageShowsInTheViewerAndFollowsThePageBox) {
    ui::qt::TQtRenderer renderer;
    rtl::TComponent owner;
    auto produtos = reporttest::Products(120);
    reporttest::Listing listagem(produtos.get());
    auto* form = CreateForm<framework::TF_Preview>(&owner);
    auto driver = QtDriver();
    driver->Window("F_Preview", [&](TDriver& d) {
        QWidget* window = qt::WindowOf(*form);
        QWidget* viewer = qt::WidgetOf(*form->ppViewer1);
        ASSERT_NE(viewer, nullptr);
        TppViewer& v = *form->ppViewer1;
        EXPECT_EQ(v.AbsolutePageNo(), 1);
        // The model's viewer is as large as the screen's, so the page
        // width fills it.
        EXPECT_EQ(v.Width, viewer->width());
        EXPECT_EQ(v.Height, viewer->height());
        const QRect area(viewer->mapTo(window, QPoint()), viewer->size());
        const QImage first = qt::Screenshot(window, "preview_page1");
        EXPECT_GT(qt::Ink(first, area), 2000);

        d.Type("NumEdit1", "3");
        d.Press(VK_RETURN);
        EXPECT_EQ(v.AbsolutePageNo(), 3);
        d.Press(VK_NEXT);
        EXPECT_GT(v.VertScrollBar.Position(), 0);
        const QImage third = qt::Screenshot(window, "preview_page3");
        EXPECT_NE(first.copy(area), third.copy(area));
        d.Click("B_Sair");
    });
    driver->Run([&] { form->Execute(&listagem.report); });
    form->Free();
}

}  // namespace windowtest
