// Containers and value objects: who holds which reference, and what bad
// indexes and keys do.
#include "core_test_support.h"
#include "engine/base/SGAffineTransform.h"
#include "engine/base/SGArray.h"
#include "engine/base/SGDictionary.h"
#include "engine/base/SGSet.h"
#include "engine/base/SGString.h"

namespace stage2d {
namespace {

using testing_support::EngineTest;

// Checks how the engine's containers count references and how they answer bad indexes, bad keys
// and null, then string conversion and affine maths. The ownership tests read retainCount() around
// container calls, so a lost or doubled reference shows up as a wrong number. Objects from
// create() start with a reference held by the autorelease pool, which is why a count falls back to
// its starting value, not to zero, when a container lets go. What copy() returns has no such pool
// reference and must be released by hand.
class ContainersTest : public EngineTest {};

TEST_F(ContainersTest, ArrayHoldsOneReferencePerEntry) {
  SGString* s = SGString::create("x");
  const unsigned base = s->retainCount();
  SGArray* a = SGArray::create();
  a->addObject(s);
  a->addObject(s);
  EXPECT_EQ(s->retainCount(), base + 2);
  a->removeObject(s);  // the first occurrence only
  EXPECT_EQ(a->count(), 1u);
  EXPECT_EQ(s->retainCount(), base + 1);
  a->replaceObjectAtIndex(0, s);  // replacing an object with itself keeps it alive
  EXPECT_EQ(s->retainCount(), base + 1);
  a->removeAllObjects();
  EXPECT_EQ(s->retainCount(), base);
}

TEST_F(ContainersTest, ArrayRefusesBadIndexesWithoutHarm) {
  // The trailing nullptr ends the list, so the array holds two entries and the valid indexes are 0
  // and 1.
  SGArray* a = SGArray::createWithObjects(SGInteger::create(1), SGInteger::create(2), nullptr);
  EXPECT_EQ(a->objectAtIndex(2), nullptr);
  a->removeObjectAtIndex(7);
  // Inserting accepts 0 up to count. With two entries, 5 would leave a gap and is refused, and a
  // null object is refused as well, so the count stays at 2.
  a->insertObject(SGInteger::create(9), 5);
  a->addObject(nullptr);
  EXPECT_EQ(a->count(), 2u);
  EXPECT_TRUE(logged("out of range"));
  a->insertObject(SGInteger::create(0), 0);
  a->insertObject(SGInteger::create(3), 3);  // index == count appends
  std::vector<int> values;
  for (SGObject* o : *a) values.push_back(static_cast<SGInteger*>(o)->getValue());
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3}));
  // A new SGInteger holding 1 is a different object from the stored one, so the search by address
  // does not find it.
  EXPECT_EQ(a->indexOfObject(SGInteger::create(1)), SG_INVALID_INDEX) << "identity, not value";
  EXPECT_TRUE(a->isEqualToArray(SGArray::createWithArray(a)));
  // Adding an array to itself must stop at the entries it had at the start: 4 become 8. A loop
  // that read the growing count again would never end.
  a->addObjectsFromArray(a);
  EXPECT_EQ(a->count(), 8u);
}

TEST_F(ContainersTest, CopiesAreShallowAndOwnedByTheCaller) {
  SGString* s = SGString::create("shared");
  SGArray* a = SGArray::createWithObject(s);
  auto* copy = static_cast<SGArray*>(a->copy());
  EXPECT_EQ(copy->retainCount(), 1u);
  EXPECT_EQ(copy->objectAtIndex(0), s);
  EXPECT_TRUE(copy->isEqual(a));
  copy->release();
  auto* text = static_cast<SGString*>(s->copy());
  EXPECT_NE(text, s);
  EXPECT_TRUE(text->isEqual(s));
  text->release();
}

TEST_F(ContainersTest, SetKeepsInsertionOrderAndOneReference) {
  SGSet* set = SGSet::create();
  SGInteger* a = SGInteger::create(1);
  SGInteger* b = SGInteger::create(2);
  // b holds 2 and a holds 1, so the expected order {b, a} tells insertion order apart from order
  // by value. The second b below is ignored and must not take another reference.
  set->addObject(b);
  set->addObject(a);
  set->addObject(b);
  EXPECT_EQ(set->count(), 2u);
  EXPECT_EQ(set->anyObject(), b);
  EXPECT_EQ(b->retainCount(), 2u);
  std::vector<SGObject*> order(set->begin(), set->end());
  EXPECT_EQ(order, (std::vector<SGObject*>{b, a}));
  set->removeObject(b);
  EXPECT_FALSE(set->containsObject(b));
  EXPECT_EQ(b->retainCount(), 1u);
}

TEST_F(ContainersTest, DictionaryKeepsOneKindOfKey) {
  SGDictionary* d = SGDictionary::create();
  SGString* v = SGString::create("v");
  d->setObject(v, "a");
  d->setObject(v, "a");  // same value again: still one reference
  EXPECT_EQ(v->retainCount(), 2u);
  // The first key stored decides the kind for the dictionary. The cast to intptr_t selects the
  // integer key.
  d->setObject(SGString::create("w"), intptr_t{5});  // the other kind of key is refused
  EXPECT_TRUE(logged("mixing string and integer keys"));
  EXPECT_EQ(d->count(), 1u);
  EXPECT_EQ(d->objectForKey("a"), v);
  EXPECT_EQ(d->objectForKey("missing"), nullptr);
  EXPECT_STREQ(d->valueForKey("a")->getCString(), "v");
  d->setObject(SGInteger::create(3), "n");
  EXPECT_EQ(d->valueForKey("n"), nullptr) << "not a string";
  // Storing null under a key drops the old value's reference, which leaves v with the pool's
  // alone.
  d->setObject(nullptr, "a");
  EXPECT_EQ(v->retainCount(), 1u);

  SGDictionary* byInt = SGDictionary::create();
  byInt->setObject(SGString::create("x"), intptr_t{-3});
  byInt->setObject(SGString::create("y"), intptr_t{7});
  SGArray* keys = byInt->allKeys();
  ASSERT_EQ(keys->count(), 2u);
  EXPECT_EQ(static_cast<SGInteger*>(keys->objectAtIndex(0))->getValue(), -3);
}

TEST_F(ContainersTest, StringConversions) {
  // intValue() cuts towards zero, so "-3.5" gives -3, not -4. Text without a number gives 0, yet
  // "abc" is true: among these cases only "", "0" and "FALSE" are false.
  struct Case { const char* text; int i; float f; bool b; };
  const Case cases[] = {{"42", 42, 42.0f, true}, {"-3.5", -3, -3.5f, true}, {"", 0, 0.0f, false},
                        {"0", 0, 0.0f, false},   {"FALSE", 0, 0.0f, false}, {"abc", 0, 0.0f, true}};
  for (const Case& c : cases) {
    SGString* s = SGString::create(c.text);
    EXPECT_EQ(s->intValue(), c.i) << c.text;
    EXPECT_FLOAT_EQ(s->floatValue(), c.f) << c.text;
    EXPECT_EQ(s->boolValue(), c.b) << c.text;
  }
  EXPECT_STREQ(SGString::createWithFormat("%d-%s", 7, "x")->getCString(), "7-x");
}

#ifndef STAGE2D_CORE_ONLY  // the core-only build has no director, which ends frames
TEST_F(ContainersTest, AutoreleasedObjectsGoWhenTheFrameEnds) {
  // Asking for the director first keeps objects created along with it out of the difference
  // measured below.
  SGDirector::getInstance();
  SGArray* kept = SGArray::create();
  kept->retain();
  SGArray::create();  // nobody keeps this one
  const int before = SGObject::liveObjects();
  frame();
  EXPECT_EQ(SGObject::liveObjects(), before - 1);
  EXPECT_EQ(kept->retainCount(), 1u);
  kept->release();
}
#endif

TEST_F(ContainersTest, AffineTransformsCompose) {
  const SGAffineTransform move = SGAffineTransformMake(1, 0, 0, 1, 10, 20);
  const SGAffineTransform scale = SGAffineTransformMake(2, 0, 0, 3, 0, 0);
  // Concat applies the first, then the second.
  SGPoint p = SGPointApplyAffineTransform(SGPoint(1, 1), SGAffineTransformConcat(move, scale));
  // The point (1, 1) moves to (11, 21) and is then scaled by 2 and 3 to (22, 63). The other order
  // would give (12, 23).
  EXPECT_EQ(p, SGPoint(22, 63));
  const SGAffineTransform t = SGAffineTransformRotate(SGAffineTransformTranslate(scale, 5, -2), 0.7f);
  SGPoint back = SGPointApplyAffineTransform(SGPointApplyAffineTransform(SGPoint(3, 4), t), SGAffineTransformInvert(t));
  EXPECT_TRUE(back.fuzzyEquals(SGPoint(3, 4), 1e-4f));
  EXPECT_TRUE(SGAffineTransformEqualToTransform(SGAffineTransformInvert(SGAffineTransformMake(0, 0, 0, 0, 1, 1)),
                                                SGAffineTransformIdentity))
      << "a singular transform inverts to identity";
  // This matrix maps (x, y) to (-y, x), a quarter turn. The corner (10, 20) goes to (-20, 10), so
  // the enclosing box starts at (-20, 0) and measures 20 by 10.
  const SGRect r = SGRectApplyAffineTransform(SGRect(0, 0, 10, 20), SGAffineTransformMake(0, 1, -1, 0, 0, 0));
  EXPECT_TRUE(r.origin.fuzzyEquals(SGPoint(-20, 0), 1e-5f));
  EXPECT_FLOAT_EQ(r.size.width, 20);
  EXPECT_FLOAT_EQ(r.size.height, 10);
}

}  // namespace
}  // namespace stage2d
