// Every typed message of the wire goes through its codec and back whole, and a payload cut
// short, or one with bytes to spare, is refused: the records are the one description of the
// wire, so a field added to a record travels without any other change.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "wire/codec.h"
#include "wire/messages.h"

namespace {

// Gives every field of a record a value of its own (counting up from *next), so that two
// fields swapped or one left behind show.
template <typename T>
void Fill(T* value, uint32_t* next) {
  uint32_t n = (*next)++;
  if constexpr (std::is_same_v<T, bool>) {
    *value = true;
  } else if constexpr (std::is_enum_v<T>) {
    *value = static_cast<T>(n % 5 + 1);
  } else if constexpr (std::is_integral_v<T>) {
    *value = static_cast<T>(0x5A000000u + n * 0x01010101u);
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    *value = u"\u00e9field" + std::u16string(n % 3 + 1, static_cast<char16_t>(u'a' + n % 26));
  } else if constexpr (std::is_same_v<T, std::string>) {
    *value = "field" + std::to_string(n);
  } else if constexpr (wire::IsVector<T>::value) {
    value->resize(n % 3 + 2);
    for (auto& item : *value) Fill(&item, next);
  } else if constexpr (wire::IsOptional<T>::value) {
    value->emplace();
    Fill(&**value, next);
  } else {
    wire::ForEachField(*value, [next](auto& field) { Fill(&field, next); });
  }
}

// Field by field, in the record's order.
template <typename T>
bool Same(const T& a, const T& b) {
  if constexpr (std::is_scalar_v<T> || std::is_same_v<T, std::u16string> || std::is_same_v<T, std::string>) {
    return a == b;
  } else if constexpr (wire::IsVector<T>::value) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  } else if constexpr (wire::IsOptional<T>::value) {
    return a.has_value() == b.has_value() && (!a || Same(*a, *b));
  } else {
    // The fields of both records side by side: a's by address, b's in the same order.
    std::vector<const void*> fieldsOfA;
    wire::ForEachField(a, [&fieldsOfA](const auto& field) { fieldsOfA.push_back(&field); });
    size_t index = 0;
    bool same = true;
    wire::ForEachField(b, [&](const auto& field) {
      using F = std::decay_t<decltype(field)>;
      same = same && Same(*static_cast<const F*>(fieldsOfA[index++]), field);
    });
    return same;
  }
}

template <typename M>
void ExpectRoundTrip(const char* list) {
  SCOPED_TRACE(std::string(list) + " " + typeid(M).name());
  M sent{};
  uint32_t next = 1;
  Fill(&sent, &next);
  std::vector<uint8_t> payload = wire::Encode(sent);
  M received{};
  ASSERT_TRUE(wire::Decode(payload, &received));
  EXPECT_TRUE(Same(sent, received));
  // Every field left at its default reads back as the default too.
  EXPECT_TRUE(Same(M{}, [] {
    M r{};
    EXPECT_TRUE(wire::Decode(wire::Encode(M{}), &r));
    return r;
  }()));
  // Cut anywhere, the payload is refused; with a byte to spare too.
  for (size_t cut = 0; cut < payload.size(); ++cut) {
    M partial{};
    EXPECT_FALSE(wire::Decode(payload.data(), cut, &partial)) << "cut at " << cut << " of " << payload.size();
  }
  payload.push_back(0);
  EXPECT_FALSE(wire::Decode(payload, &received));
}

TEST(MessageCodec, EveryRequestAndItsAnswerRoundTrip) {
  wire::Requests::ForEach([](auto* request) {
    using R = std::remove_pointer_t<decltype(request)>;
    ExpectRoundTrip<R>("request");
    ExpectRoundTrip<typename R::Answer>("answer");
  });
}

TEST(MessageCodec, EveryNoticeAndEventRoundTrip) {
  wire::Notices::ForEach([](auto* notice) { ExpectRoundTrip<std::remove_pointer_t<decltype(notice)>>("notice"); });
  wire::Events::ForEach([](auto* event) { ExpectRoundTrip<std::remove_pointer_t<decltype(event)>>("event"); });
}

}  // namespace
