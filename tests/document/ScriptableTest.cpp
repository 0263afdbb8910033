/*
 * Pins copy-on-write for Scriptable objects held in a Ptr: detach keeps the object of a sole
 * owner, replaces a shared one by its Clone and leaves an empty pointer empty. A copy keeps its
 * name and value but starts with a higher tag and a reference count of zero.
 */
#include "document/Scriptable.h"

#include <gtest/gtest.h>

using Tavro::Document::Scriptable;

namespace {

class Item : public Scriptable {
public:
  using ptr_t = Tavro::Ptr<Item>;
  explicit Item(int v) : value(v) { setObjectName(QStringLiteral("Item")); }
  Item(const Item& o) = default;
  Item* Clone() const override { return new Item(*this); }
  int value;
};

TEST(Scriptable, DetachClonesOnlyShared) {
  Item::ptr_t a(new Item(5));
  Item* original = a.get();
  a.detach();
  EXPECT_EQ(a.get(), original);  // count 1: kept
  EXPECT_EQ(a->refCount(), 1);

  Item::ptr_t b = a;
  // The count is 2 here, so b moves to a clone and each object ends at 1.
  b.detach();
  ASSERT_NE(b.get(), original);
  EXPECT_EQ(a.get(), original);
  EXPECT_EQ(a->refCount(), 1);
  EXPECT_EQ(b->refCount(), 1);
  EXPECT_EQ(b->value, 5);
  EXPECT_EQ(b->objectName(), QStringLiteral("Item"));
  EXPECT_NE(b->tag(), a->tag());
  b->value = 9;
  EXPECT_EQ(a->value, 5);

  Item::ptr_t none;
  none.detach();
  EXPECT_EQ(none.get(), nullptr);
}

TEST(Scriptable, TagsAreFreshAndIncreasing) {
  Item a(1);
  Item b(a);
  EXPECT_GT(b.tag(), a.tag());
  EXPECT_EQ(b.refCount(), 0);
  EXPECT_EQ(a.CreatePropertyUI(), nullptr);
}

}  // namespace
