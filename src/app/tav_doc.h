#pragma once
// The document of the single-document program. Its views refresh through it
// when something they all show has changed (a new port, a fresh recording).

#include <functional>
#include <vector>

namespace quelm {

class CTavDoc {
public:
    using ViewRefresher = std::function<void()>;

    void addView(ViewRefresher refresh) { views_.push_back(std::move(refresh)); }
    void updateAllViews() const;

private:
    std::vector<ViewRefresher> views_;
};

} // namespace quelm
