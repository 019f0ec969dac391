// The page's side of the console device, in JavaScript (prismola.js).
#pragma once

#include "platform/web/page_connection.hpp"

namespace prismola {

class WebPage final : public PageConnection {
public:
    // Hands the page the font atlas and the Unicode text of each CP437 code.
    WebPage();
    void show(const Frame& frame, bool urgent) override;
    void bell() override;
    std::optional<PageInput> nextInput() override;
    void sleep(int milliseconds, bool wakeOnInput) override;
    double now() override;
};

// Tells the page that the run has ended, with its exit status.
void runEnded(int status);

}  // namespace prismola
