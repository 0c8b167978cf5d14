/*
 * Checks that a message box hands its title and text to the installed presenter exactly once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NativeShare.h"

namespace pawpath {
namespace {

TEST(NativeShare, MessageBoxGoesToThePresenterOnceAndReturns) {
    std::vector<std::string> shown;
    NativeShare::SetPresenter([&](const std::string& title, const std::string& content) { shown.push_back(title + "|" + content); });
    NativeShare::MessageBox("Sorry", "Video unavaible!");
    // The lambda holds a reference to the local vector, so it must be removed before the test
    // returns.
    NativeShare::SetPresenter(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"Sorry|Video unavaible!"});
}

}  // namespace
}  // namespace pawpath
