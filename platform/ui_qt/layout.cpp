#include "platform/ui_qt/layout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QWidget>
#include <algorithm>

#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/forms.h"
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
        if (c.Width > 0) b->Widget()->setFixedWidth(c.Width);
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

// The children without a position, in rows.
bool FormGrid(QVBoxLayout* column, const std::vector<TBinding*>& children) {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    column->addLayout(grid);
    std::vector<TBinding*> order = NaturalOrder(children);
    std::vector<bool> used(order.size(), false);
    auto indexOf = [&](const TControl* c) {
        for (size_t i = 0; i < order.size(); ++i)
            if (&order[i]->Control() == c) return int(i);
        return -1;
    };
    // The label naming each field, whichever of the two comes first.
    std::vector<int> labelOf(order.size(), -1);
    for (size_t i = 0; i < order.size(); ++i)
        if (auto* label = dynamic_cast<const TLabel*>(&order[i]->Control()); label && label->FocusControl())
            if (int field = indexOf(label->FocusControl()); field >= 0 && labelOf[size_t(field)] < 0) labelOf[size_t(field)] = int(i);
    int row = 0;
    bool grows = false;
    auto pair = [&](size_t label, size_t field) {
        used[label] = used[field] = true;
        grid->addWidget(order[label]->Widget(), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(order[field]->Widget(), row, 1);
        ++row;
    };
    for (size_t i = 0; i < order.size(); ++i) {
        if (used[i]) continue;
        if (labelOf[i] >= 0 && !used[size_t(labelOf[i])]) {
            pair(size_t(labelOf[i]), i);
            continue;
        }
        TBinding* b = order[i];
        const TControl& c = b->Control();
        if (auto* label = dynamic_cast<const TLabel*>(&c)) {
            int field = label->FocusControl() ? indexOf(label->FocusControl()) : -1;
            if (field < 0 && i + 1 < order.size() && !used[i + 1] && labelOf[i + 1] < 0 && IsField(order[i + 1]->Control()))
                field = int(i + 1);
            if (field >= 0 && !used[size_t(field)]) {
                pair(i, size_t(field));
                continue;
            }
        }
        used[i] = true;
        if (IsButton(c)) {
            auto* buttons = new QHBoxLayout;
            buttons->addWidget(b->Widget());
            while (i + 1 < order.size() && !used[i + 1] && IsButton(order[i + 1]->Control())) {
                used[++i] = true;
                buttons->addWidget(order[i]->Widget());
            }
            buttons->addStretch(1);
            grid->addLayout(buttons, row++, 0, 1, 2);
            continue;
        }
        grid->addWidget(b->Widget(), row, 0, 1, 2);
        if (Grows(c)) {
            grid->setRowStretch(row, 1);
            grows = true;
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return grows;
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
    bool placed = false;
    for (TBinding* b : children) {
        const TControl& c = b->Control();
        switch (c.Align) {
            case alTop: tops.push_back(b); break;
            case alBottom: bottoms.push_back(b); break;
            case alLeft: lefts.push_back(b); break;
            case alRight: rights.push_back(b); break;
            case alClient: client = b; break;
            default:
                rest.push_back(b);
                placed = placed || c.Left != 0 || c.Top != 0;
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
    if (placed) {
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
