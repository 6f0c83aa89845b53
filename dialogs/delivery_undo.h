#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/store/records.h"

namespace vm {

struct EditingContext;

// Makes the delivery of a project through the project dialog undoable. Made just before the
// dialog's values are stored: when they deliver a project that was not delivered (and the
// edit is saved), the store is kept as it was; when the guard ends, after the save, the
// information window says so and offers to undo it.
class DeliveryUndo {
public:
    DeliveryUndo(EditingContext& context, std::int32_t index,
                 const std::optional<ProjectRecord>& edited, bool saved);
    ~DeliveryUndo();
    DeliveryUndo(const DeliveryUndo&) = delete;
    DeliveryUndo& operator=(const DeliveryUndo&) = delete;

private:
    EditingContext& m_context;
    bool m_delivering = false;
    std::int32_t m_id = 0;
    std::string m_title;
};

} // namespace vm
