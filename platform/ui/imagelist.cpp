/*
 * Keeps picture bytes in the order they were added, so an index is a position in that list.
 */
#include "platform/ui/imagelist.h"

namespace ui {

int TImageList::Add(String bytes) {
    pictures_.push_back(std::move(bytes));
    return Count() - 1;
}

const String& TImageList::Picture(int index) const {
    // A shared empty string lets an out-of-range index still return a reference.
    static const String none;
    return index >= 0 && index < Count() ? pictures_[size_t(index)] : none;
}

}  // namespace ui
