#pragma once
// Text put together in room of its own: a log line made of a few pieces, a response text, an id.
// Up to Capacity characters it lives inside the object and costs no heap; a longer text moves to
// the heap, so the text is always whole.
//
//   Log::Info(InlineText<128>("Rewarded ad loaded with response : ", ad->GetResponseInfo()));
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace pawpath {

template <std::size_t Capacity>
class InlineText {
public:
    InlineText() = default;
    template <class... Parts>
    explicit InlineText(const Parts&... parts) {
        (Append(parts), ...);
    }
    InlineText(const InlineText& other) { Append(other.View()); }
    InlineText(InlineText&& other) noexcept : size_(other.size_), onHeap_(other.onHeap_), heap_(std::move(other.heap_)) {
        if (!onHeap_) std::memcpy(local_, other.local_, size_);
        other.Clear();
    }
    InlineText& operator=(const InlineText& other) {
        if (this != &other) Assign(other.View());
        return *this;
    }
    InlineText& operator=(InlineText&& other) noexcept {
        if (this != &other) {
            size_ = other.size_;
            onHeap_ = other.onHeap_;
            heap_ = std::move(other.heap_);
            if (!onHeap_) std::memcpy(local_, other.local_, size_);
            other.Clear();
        }
        return *this;
    }
    InlineText& operator=(std::string_view text) { return Assign(text); }

    InlineText& Assign(std::string_view text) {
        Clear();
        return Append(text);
    }

    InlineText& Append(std::string_view text) {
        if (!onHeap_ && text.size() <= Capacity && size_ <= Capacity - text.size()) {
            std::memcpy(local_ + size_, text.data(), text.size());
            size_ += text.size();
        } else {
            if (!onHeap_) heap_.assign(local_, size_);
            onHeap_ = true;
            heap_.append(text);
        }
        return *this;
    }
    InlineText& Append(const char* text) { return Append(std::string_view(text ? text : "")); }
    InlineText& Append(const std::string& text) { return Append(std::string_view(text)); }
    template <std::size_t N>
    InlineText& Append(const InlineText<N>& text) {
        return Append(text.View());
    }
    InlineText& Append(char c) { return Append(std::string_view(&c, 1)); }
    // Whole numbers in decimal, as std::to_string writes them.
    template <std::integral T>
        requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    InlineText& Append(T value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }

    void Clear() {
        size_ = 0;
        heap_.clear();
        onHeap_ = false;
    }
    std::string_view View() const { return onHeap_ ? std::string_view(heap_) : std::string_view(local_, size_); }
    operator std::string_view() const { return View(); }  // NOLINT(google-explicit-constructor)
    std::size_t size() const { return View().size(); }
    bool empty() const { return View().empty(); }
    std::string String() const { return std::string(View()); }

    friend bool operator==(const InlineText& a, std::string_view b) { return a.View() == b; }

private:
    char local_[Capacity];
    std::size_t size_ = 0;
    bool onHeap_ = false;
    std::string heap_;  // the text, once it is longer than Capacity
};

}  // namespace pawpath
