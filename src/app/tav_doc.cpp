#include "app/tav_doc.h"

namespace quelm {

void CTavDoc::updateAllViews() const {
    for (const auto& refresh : views_) {
        refresh();
    }
}

} // namespace quelm
