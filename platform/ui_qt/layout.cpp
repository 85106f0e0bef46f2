#include "platform/ui_qt/layout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QWidget>
#include <QFontMetrics>
#include <algorithm>

#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/treelist.h"

namespace ui::qt {

namespace {

bool IsButton(const TControl& c) { return dynamic_cast<const TButton*>(&c) || dynamic_cast<const TSpeedButton*>(&c); }

// Controls that grow with the window.
bool Grows(const TControl& c) {
    return dynamic_cast<const TDBGrid*>(&c) || dynamic_cast<const TcxGrid*>(&c) || dynamic_cast<const TMemo*>(&c) ||
           dynamic_cast<const TListBox*>(&c) || dynamic_cast<const TPageControl*>(&c) ||
           dynamic_cast<const TTreeList*>(&c);
}

// Fields a label names: they sit beside it.
bool IsField(const TControl& c) {
    return dynamic_cast<const TCustomEdit*>(&c) && !dynamic_cast<const TMemo*>(&c) ? true
           : dynamic_cast<const TComboBox*>(&c) || dynamic_cast<const TDBLookupComboBox*>(&c) ||
                 dynamic_cast<const TDBText*>(&c);
}

// A bar: a container whose own children all dock or are placed by it.
bool IsBar(const TBinding& b) {
    auto* win = dynamic_cast<const TWinControl*>(&b.Control());
    if (!win || !b.Area()) return false;
    if (b.PlacesChildren()) return true;
    if (win->ControlCount() == 0) return false;
    for (int i = 0; i < win->ControlCount(); ++i)
        if (win->Controls(i)->Align == alNone && win->Controls(i)->Left == 0 && win->Controls(i)->Top == 0) return false;
    return true;
}

void PlaceSideBySide(QWidget* area, const std::vector<TBinding*>& children) {
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    std::vector<TBinding*> sorted = children;
    std::stable_sort(sorted.begin(), sorted.end(), [](TBinding* a, TBinding* b) { return a->Control().Left < b->Control().Left; });
    for (TBinding* b : sorted) {
        const TControl& c = b->Control();
        // A button grows to hold its caption in the desktop's font, also
        // one its window changes later ("Bloquear" to "Desbloquear").
        if (c.Width > 0 && IsButton(c)) {
            b->Widget()->setMinimumWidth(c.Width);
            b->Widget()->setSizePolicy(QSizePolicy::Fixed, b->Widget()->sizePolicy().verticalPolicy());
        } else if (c.Width > 0) {
            b->Widget()->setFixedWidth(c.Width);
        }
        if (c.Height > 0) b->Widget()->setMinimumHeight(c.Height);
        row->addWidget(b->Widget());
    }
    row->addStretch(1);
}

// Creation order, with the windowed controls in their tab order.
std::vector<TBinding*> NaturalOrder(const std::vector<TBinding*>& children) {
    std::vector<TBinding*> windowed;
    for (TBinding* b : children)
        if (dynamic_cast<TWinControl*>(&b->Control())) windowed.push_back(b);
    std::stable_sort(windowed.begin(), windowed.end(), [](TBinding* a, TBinding* b) {
        return static_cast<TWinControl&>(a->Control()).TabOrder() < static_cast<TWinControl&>(b->Control()).TabOrder();
    });
    std::vector<TBinding*> order = children;
    size_t next = 0;
    for (TBinding*& b : order)
        if (dynamic_cast<TWinControl*>(&b->Control())) b = windowed[next++];
    return order;
}

// Whether the control's width holds its caption in the desktop's font.
bool CaptionFits(const TBinding& b) {
    const TControl& c = b.Control();
    String caption;
    if (!c.GetTextProperty("Caption", caption) || caption.empty()) return true;
    const bool box = dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c);
    const int room = c.Width - (box ? 22 : IsButton(c) ? 8 : 0);
    return QFontMetrics(b.Widget()->font()).horizontalAdvance(ToQt(StripHotkey(caption))) <= room;
}

// Where the window's own positions are kept: every control has a size that
// holds its caption, at least one is placed away from the corner, and no
// two of them overlap.
bool PositionsKept(const std::vector<TBinding*>& rest) {
    bool placed = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const TControl& a = rest[i]->Control();
        if (a.Width <= 0 || a.Height <= 0 || !CaptionFits(*rest[i])) return false;
        placed = placed || a.Left != 0 || a.Top != 0;
        const QRect ra(a.Left, a.Top, a.Width, a.Height);
        for (size_t j = 0; j < i; ++j) {
            const TControl& b = rest[j]->Control();
            if (ra.intersects(QRect(b.Left, b.Top, b.Width, b.Height))) return false;
        }
    }
    return placed;
}

// Lines of a column: a label (or none) and what stands beside it.
struct TLine {
    TBinding* label = nullptr;
    std::vector<TBinding*> items;
};

// What takes the room left on its line: fields and looked-up names.
bool Stretches(const TControl& c) {
    return IsField(c) || dynamic_cast<const TLabel*>(&c) || dynamic_cast<const TRadioGroup*>(&c);
}

// Lines one under the other; a long run of them in columns side by side.
// In each column the labels, the fields and what stands beside the fields
// line up.
void PlaceLines(QVBoxLayout* flow, std::vector<TLine>& lines) {
    if (lines.empty()) return;
    constexpr int kLinesPerColumn = 8, kMaxColumns = 3;
    const int n = int(lines.size());
    const int columns = std::clamp((n + kLinesPerColumn - 1) / kLinesPerColumn, 1, kMaxColumns);
    const int perColumn = (n + columns - 1) / columns;
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    flow->addLayout(row);
    for (int first = 0; first < n; first += perColumn) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
        row->addLayout(grid, 1);
        for (int i = first; i < std::min(n, first + perColumn); ++i) {
            const TLine& line = lines[size_t(i)];
            // A labelled line: its field, then the rest; else all of it across.
            const size_t beside = line.label ? 1 : 0;
            auto* items = new QHBoxLayout;
            items->setSpacing(4);
            bool stretches = false;
            for (size_t k = beside; k < line.items.size(); ++k) {
                const bool s = Stretches(line.items[k]->Control());
                items->addWidget(line.items[k]->Widget(), s ? 1 : 0);
                stretches = stretches || s;
            }
            if (!stretches) items->addStretch(1);
            if (line.label) {
                grid->addWidget(line.label->Widget(), i - first, 0, Qt::AlignLeft | Qt::AlignVCenter);
                grid->addWidget(line.items.front()->Widget(), i - first, 1);
                grid->addLayout(items, i - first, 2);
            } else {
                grid->addLayout(items, i - first, 0, 1, 3);
            }
        }
        grid->setRowStretch(std::min(n, first + perColumn) - first, 1);
    }
    lines.clear();
}

// The children without a position, in lines.
bool FormGrid(QVBoxLayout* column, const std::vector<TBinding*>& children) {
    auto* flow = new QVBoxLayout;
    flow->setContentsMargins(6, 6, 6, 6);
    flow->setSpacing(6);
    column->addLayout(flow);
    const std::vector<TBinding*> order = NaturalOrder(children);
    const size_t n = order.size();
    std::vector<bool> used(n, false);
    auto indexOf = [&](const TControl* c) {
        for (size_t i = 0; i < n; ++i)
            if (&order[i]->Control() == c) return int(i);
        return -1;
    };
    // The label naming each field, whichever of the two comes first.
    std::vector<int> labelOf(n, -1);
    for (size_t i = 0; i < n; ++i)
        if (auto* label = dynamic_cast<const TLabel*>(&order[i]->Control()); label && label->FocusControl())
            if (int field = indexOf(label->FocusControl()); field >= 0 && labelOf[size_t(field)] < 0) labelOf[size_t(field)] = int(i);
    auto wide = [&](size_t i) { return Grows(order[i]->Control()) || order[i]->Area() != nullptr; };
    // A field without a label of its own that follows.
    auto unnamedField = [&](size_t i) { return i < n && !used[i] && labelOf[i] < 0 && IsField(order[i]->Control()); };
    // What stands on the line of the field before it: its search button
    // ("..." or a picture) and the name it looked up.
    auto searchButton = [&](size_t i) {
        auto* button = dynamic_cast<const TSpeedButton*>(&order[i]->Control());
        return button && (button->Caption == "..." || button->Caption.empty());
    };
    auto companion = [&](size_t i) {
        if (i >= n || used[i] || labelOf[i] >= 0) return false;
        const TControl& c = order[i]->Control();
        if (searchButton(i) || dynamic_cast<const TDBText*>(&c)) return true;
        // A label right after a search button is the name it found; another
        // one names the field after it. A caption ending in a colon
        // introduces what follows it.
        if (auto* label = dynamic_cast<const TLabel*>(&c))
            return !label->FocusControl() && !label->Caption.ends_with(':') &&
                   ((i > 0 && searchButton(i - 1)) || (!unnamedField(i + 1) && !(i + 1 < n && !used[i + 1] && wide(i + 1))));
        return false;
    };
    auto withCompanions = [&](TLine& line, size_t after) {
        for (size_t j = after + 1; companion(j); ++j) {
            used[j] = true;
            line.items.push_back(order[j]);
        }
    };
    std::vector<TLine> lines;
    std::vector<TBinding*> growing;
    for (size_t i = 0; i < n; ++i) {
        if (used[i]) continue;
        const TControl& c = order[i]->Control();
        int label = labelOf[i] >= 0 && !used[size_t(labelOf[i])] ? labelOf[i] : -1;
        int field = label >= 0 ? int(i) : -1;
        if (auto* l = dynamic_cast<const TLabel*>(&c); l && field < 0) {
            field = l->FocusControl() ? indexOf(l->FocusControl()) : -1;
            if (field < 0 && unnamedField(i + 1)) field = int(i + 1);
            if (field >= 0 && used[size_t(field)]) field = -1;
            if (field >= 0) label = int(i);
        }
        if (field >= 0) {
            used[size_t(label)] = used[size_t(field)] = true;
            TLine line{order[size_t(label)], {order[size_t(field)]}};
            withCompanions(line, size_t(std::max(label, field)));
            lines.push_back(std::move(line));
            continue;
        }
        used[i] = true;
        if (dynamic_cast<const TButton*>(&c)) {
            PlaceLines(flow, lines);
            auto* buttons = new QHBoxLayout;
            buttons->addWidget(order[i]->Widget());
            while (i + 1 < n && !used[i + 1] && IsButton(order[i + 1]->Control()) && labelOf[i + 1] < 0) {
                used[++i] = true;
                buttons->addWidget(order[i]->Widget());
            }
            buttons->addStretch(1);
            flow->addLayout(buttons);
            continue;
        }
        if (Grows(c)) {
            growing.push_back(order[i]);
            continue;
        }
        if (wide(i)) {
            PlaceLines(flow, lines);
            flow->addWidget(order[i]->Widget());
            continue;
        }
        // Small controls without labels (check boxes, a lone field or
        // button) share a line, a few at a time.
        constexpr int kPerLine = 4;
        TLine line{nullptr, {order[i]}};
        withCompanions(line, i);
        i += line.items.size() - 1;
        for (int count = 1; count < kPerLine && i + 1 < n && !used[i + 1] && labelOf[i + 1] < 0 && !wide(i + 1) &&
                            !dynamic_cast<const TLabel*>(&order[i + 1]->Control()) &&
                            !dynamic_cast<const TButton*>(&order[i + 1]->Control());
             ++count) {
            used[++i] = true;
            line.items.push_back(order[i]);
            const size_t before = line.items.size();
            withCompanions(line, i);
            i += line.items.size() - before;
        }
        lines.push_back(std::move(line));
    }
    PlaceLines(flow, lines);
    // Grids, memos and page controls under the fields, sharing the room left.
    for (TBinding* b : growing) flow->addWidget(b->Widget(), 1);
    if (growing.empty()) flow->addStretch(1);
    else column->setStretchFactor(flow, 1);
    return !growing.empty();
}

}  // namespace

void LayOut(TBinding& container, const std::vector<TBinding*>& children) {
    QWidget* area = container.Area();
    if (!area) return;
    if (container.PlacesChildren()) {
        PlaceSideBySide(area, children);
        return;
    }
    std::vector<TBinding*> tops, bottoms, lefts, rights, rest;
    TBinding* client = nullptr;
    for (TBinding* b : children) {
        const TControl& c = b->Control();
        switch (c.Align) {
            case alTop: tops.push_back(b); break;
            case alBottom: bottoms.push_back(b); break;
            case alLeft: lefts.push_back(b); break;
            case alRight: rights.push_back(b); break;
            case alClient: client = b; break;
            default: rest.push_back(b);
        }
    }
    auto* outer = new QVBoxLayout(area);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto bar = [](TBinding* b, bool vertical) {
        if (!IsBar(*b)) return;
        const TControl& c = b->Control();
        if (vertical && c.Height > 0) b->Widget()->setFixedHeight(c.Height);
        if (!vertical && c.Width > 0) b->Widget()->setFixedWidth(c.Width);
    };
    for (TBinding* b : tops) {
        bar(b, true);
        outer->addWidget(b->Widget());
    }
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    outer->addLayout(middle, 1);
    for (TBinding* b : lefts) {
        bar(b, false);
        middle->addWidget(b->Widget());
    }
    auto* center = new QVBoxLayout;
    middle->addLayout(center, 1);
    for (auto it = rights.rbegin(); it != rights.rend(); ++it) {
        bar(*it, false);
        middle->addWidget((*it)->Widget());
    }
    for (auto it = bottoms.rbegin(); it != bottoms.rend(); ++it) {
        bar(*it, true);
        outer->addWidget((*it)->Widget());
    }
    bool grows = client != nullptr;
    if (PositionsKept(rest)) {
        // Where the window gives positions, they are kept: the area is at
        // least as large as what they cover.
        int width = 0, height = 0;
        for (TBinding* b : rest) {
            b->Placed = true;
            b->Widget()->raise();
            width = std::max(width, b->Control().Left + b->Control().Width);
            height = std::max(height, b->Control().Top + b->Control().Height);
        }
        area->setMinimumSize(std::max(area->minimumWidth(), width), std::max(area->minimumHeight(), height));
    } else if (!rest.empty()) {
        grows = FormGrid(center, rest) || grows;
    }
    if (client) center->addWidget(client->Widget(), 1);
    if (!grows) center->addStretch(1);
}

}  // namespace ui::qt

namespace ui::qt {

TScrollArea::TScrollArea(QWidget* parent, QWidget* content) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content);
}

QSize TScrollArea::sizeHint() const {
    // The whole content, not the few lines a scroll area asks for by itself.
    const int frame = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
}

}  // namespace ui::qt
