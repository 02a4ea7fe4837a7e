// Decodes GetProperty and QueryTree replies kept as bytes.
#include "x11_window_replies.h"

#include "x11_property_values.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <cstring>

namespace display::x11 {
namespace {

// Every X reply starts with a 32-byte head, which the assertion checks for the three reply structs
// decoded here.
constexpr std::size_t kHead = 32;
static_assert(sizeof(xGetPropertyReply) == kHead && sizeof(xQueryTreeReply) == kHead &&
              sizeof(xInternAtomReply) == kHead);

template <typename Reply>
std::optional<Reply> Head(const ReplyBytes& reply) {
    // An empty slot, left by an error, fails this check, as does a message that is not a reply.
    if (reply.size() < kHead || reply[0] != X_Reply) return std::nullopt;
    Reply head;
    // Copying into a struct avoids reading through a misaligned pointer into the byte vector.
    std::memcpy(&head, reply.data(), sizeof head);
    return head;
}

// The bytes after the head that the reply both announces and holds.
std::size_t BodySize(const ReplyBytes& reply, std::uint32_t announced_words) {
    // Callers have checked Head() first, so size is at least kHead; 10 words announced with 16
    // bytes held gives 16.
    return std::min<std::size_t>(reply.size() - kHead, static_cast<std::size_t>(announced_words) * 4);
}

}  // namespace

std::vector<std::uint32_t> Card32Reply(const ReplyBytes& reply, Atom type, std::size_t most) {
    std::vector<std::uint32_t> items;
    const auto head = Head<xGetPropertyReply>(reply);
    if (!head || type == None || head->propertyType != type || head->format != 32) return items;
    // The count is bounded by the items announced, the whole 4-byte items held and `most`.
    const std::size_t count =
        std::min({static_cast<std::size_t>(head->nItems), BodySize(reply, head->length) / 4, most});
    items.resize(count);
    if (count > 0) std::memcpy(items.data(), reply.data() + kHead, count * 4);
    return items;
}

std::string Card8Reply(const ReplyBytes& reply, Atom type, std::size_t most) {
    const auto head = Head<xGetPropertyReply>(reply);
    if (!head || type == None || head->propertyType != type || head->format != 8) return {};
    const std::size_t count = std::min({static_cast<std::size_t>(head->nItems), BodySize(reply, head->length), most});
    return std::string(reinterpret_cast<const char*>(reply.data() + kHead), count);
}

std::optional<std::string> WmClassReply(const ReplyBytes& reply) {
    // With `most` set to the reply's size, only the bytes held bound the value.
    return WmClassOf(Card8Reply(reply, XA_STRING, reply.size()));
}

Atom InternAtomReply(const ReplyBytes& reply) {
    const auto head = Head<xInternAtomReply>(reply);
    // None when the slot holds no reply.
    return head ? static_cast<Atom>(head->atom) : None;
}

bool PropertyTypeIs(const ReplyBytes& reply, Atom type) {
    const auto head = Head<xGetPropertyReply>(reply);
    return head && type != None && head->propertyType == type;
}

std::vector<std::uint32_t> TreeReplyChildren(const ReplyBytes& reply, std::size_t most) {
    std::vector<std::uint32_t> children;
    const auto head = Head<xQueryTreeReply>(reply);
    if (!head) return children;
    // Counted by the reply's length: its count of children has 16 bits, and
    // a window may have more children than that.
    const std::size_t count = std::min(BodySize(reply, head->length) / 4, most);
    children.resize(count);
    if (count > 0) std::memcpy(children.data(), reply.data() + kHead, count * 4);
    return children;
}

}  // namespace display::x11
