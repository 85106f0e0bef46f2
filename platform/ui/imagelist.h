#pragma once
// TImageList: small pictures of one size that controls show by their index
// (the nodes of a tree). Each picture is kept as its bytes (PNG), so that a
// window and a report draw the same picture.

#include <vector>

#include "platform/rtl/component.h"

namespace ui {

using rtl::String;

class TImageList : public rtl::TComponent {
public:
    using rtl::TComponent::TComponent;
    const char* ClassName() const override { return "TImageList"; }

    int Width = 16;
    int Height = 16;

    int Count() const { return int(pictures_.size()); }
    // Adds the picture as the last one; its index.
    int Add(String bytes);
    // The picture of INDEX; empty for an index the list does not have.
    const String& Picture(int index) const;

private:
    std::vector<String> pictures_;
};

}  // namespace ui
