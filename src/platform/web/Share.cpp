/*
 * Runs one block of JavaScript that picks a way to share, starts it and returns at once with a
 * number: 0 for nothing, 1 for the sheet, 2 for the clipboard. The browser's promises settle
 * later, so a sheet that is refused after 1 was returned can still lead to a copy, while the
 * caller has already been told Sheet.
 */
#include "platform/web/Share.h"

#include <emscripten.h>

// EM_ASM's JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace pawpath::web {

ShareWay ShareOrCopy(const std::string& text) {
    const int way = EM_ASM_INT(
        {
            if (typeof navigator === 'undefined') return 0;
            const text = UTF8ToString($0);
            const clipboard = navigator.clipboard && typeof navigator.clipboard.writeText === 'function';
            const copy = function() {
                // The sheet's rejection callback calls copy without testing for a clipboard, so
                // the test has to be here too.
                if (!clipboard) return;
                navigator.clipboard.writeText(text).catch(function(error) { console.warn('The clipboard refused the text: ' + error); });
            };
            const canShare = typeof navigator.share === 'function' &&
                             (typeof navigator.canShare !== 'function' || navigator.canShare({text : text}));
            if (canShare) {
                // share() can throw at once or reject later: a throw goes on to the clipboard
                // within this call, a rejection is handled in the callback.
                try {
                    navigator.share({text : text}).catch(function(error) {
                        // The player closing the sheet is an answer; anything else falls back.
                        if (error && error.name === 'AbortError') return;
                        console.warn('The share sheet refused the text: ' + error);
                        copy();
                    });
                    return 1;
                } catch (error) {
                    console.warn('The share sheet failed: ' + error);
                }
            }
            if (!clipboard) return 0;
            copy();
            return 2;
        },
        text.c_str());
    return way == 1 ? ShareWay::Sheet : way == 2 ? ShareWay::Clipboard : ShareWay::Nothing;
}

}  // namespace pawpath::web
