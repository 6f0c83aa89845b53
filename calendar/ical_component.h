#pragma once

#include <string>

#include <libical/ical.h>

namespace vm {

// Frees a libical component tree when it goes.
class ComponentTree {
public:
    explicit ComponentTree(icalcomponent* root) : m_root(root) {}
    ~ComponentTree() {
        if (m_root != nullptr)
            icalcomponent_free(m_root);
    }
    ComponentTree(const ComponentTree&) = delete;
    ComponentTree& operator=(const ComponentTree&) = delete;
    icalcomponent* Get() const { return m_root; }

private:
    icalcomponent* m_root;
};

// A text libical gave, which may be none.
inline std::string TextOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace vm
