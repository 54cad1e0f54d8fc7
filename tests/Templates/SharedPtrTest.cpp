/*
 * Checks that a SharedPtr deletes its object once, when the last owning copy lets go, and that
 * copies, moves, assignments, resets and refused calls leave the reference count right. Tracked
 * counts its living objects, and the fixture compares that number with 0 after each test body, so
 * a leak or an extra delete shows there. Two counter classes serve as the second template
 * argument: one tells how many counts get allocated, the other can be made to read 0. Their
 * tallies are static, so a test that relies on one sets or restores it itself.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/BadAlloc.h>
#include <Kavrel/Templates/SharedPtr.h>

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <type_traits>
#include <vector>

using namespace Kavrel;
using Templates::SharedPtr;

namespace
{

// `alive` goes up in the int constructor and down in the destructor, so it is right as long as no
// Tracked is copied. It is a plain int: objects are made and deleted on the test's own thread,
// also in the test with many threads.
struct Tracked
{
    KAVREL_ALLOCATION_OPERATORS
    static int alive;
    explicit Tracked(int v = 0) : value(v) { ++alive; }
    // Virtual, because a Derived may be deleted through a pointer to Tracked.
    virtual ~Tracked() { --alive; }
    int value;
};
int Tracked::alive = 0;

struct Derived : Tracked
{
    KAVREL_ALLOCATION_OPERATORS
    static int destroyed;
    Derived() : Tracked(7) {}
    ~Derived() override { ++destroyed; }
};
int Derived::destroyed = 0;

// Runs f and returns the text of the Assertion it throws. If f returns normally, the result is a
// text that matches no expected condition, so the comparison fails readably. Other exceptions pass
// through and fail the test.
std::wstring assertionOf(std::function<void()> const& f)
{
    try
    {
        f();
    }
    catch (Exceptions::Assertion const& e)
    {
        return e.message();
    }
    return L"(no Assertion)";
}

// A count that tells how many were made and are still held, to show which
// operations allocate one.
class CountingCounter
{
public:
    static int created;
    static int alive;
    static CountingCounter* create(int initial)
    {
        ++created;
        ++alive;
        return new CountingCounter(initial);
    }
    static void deallocate(void* p, unsigned long)
    {
        --alive;
        delete static_cast<CountingCounter*>(p);
    }
    int operator()() const { return count_.load(); }
    // Change and result are one atomic step, so of several threads releasing at once just one sees
    // the count reach 0.
    int increment() { return ++count_; }
    int decrement() { return --count_; }

private:
    explicit CountingCounter(int initial) : count_(initial) {}
    std::atomic<int> count_;
};
int CountingCounter::created = 0;
int CountingCounter::alive = 0;

class SharedPtrTest : public ::testing::Test
{
protected:
    void SetUp() override { Tracked::alive = 0; }
    // Runs after the test body's locals are gone, so the objects they held must be deleted by now.
    // A leak leaves a number above 0, a second delete one below.
    void TearDown() override { EXPECT_EQ(0, Tracked::alive); }
};

} // namespace

TEST_F(SharedPtrTest, LastOwningCopyDeletesTheObject)
{
    // Held on the heap so that it can be destroyed before the copy made from it.
    SharedPtr<Tracked>* first = new SharedPtr<Tracked>(new Tracked(1));
    EXPECT_TRUE(first->owner());
    EXPECT_EQ(1, first->useCount());
    {
        SharedPtr<Tracked> second(*first);
        EXPECT_EQ(2, first->useCount());
        EXPECT_EQ(first->get(), second.get());
        delete first;
        EXPECT_EQ(1, Tracked::alive);
        EXPECT_EQ(1, second.useCount());
        EXPECT_EQ(1, second->value);
        EXPECT_EQ(1, (*second).value);
    }
    EXPECT_EQ(0, Tracked::alive);
}

TEST_F(SharedPtrTest, NonOwningPointerNeverDeletes)
{
    Tracked object(5);
    {
        // The object lives on the stack, so deleting it would be undefined behaviour. Copies take
        // over the false flag, yet they are counted like owning ones.
        SharedPtr<Tracked> view(&object, false);
        EXPECT_FALSE(view.owner());
        SharedPtr<Tracked> copy(view);
        EXPECT_EQ(2, view.useCount());
        EXPECT_FALSE(copy.owner());
        EXPECT_EQ(5, copy->value);
    }
    EXPECT_EQ(1, Tracked::alive);
    EXPECT_EQ(5, object.value);
}

TEST_F(SharedPtrTest, EmptyPointerAllocatesNoCountAndRefusesDereference)
{
    CountingCounter::created = 0;
    {
        SharedPtr<Tracked, CountingCounter> empty;
        EXPECT_EQ(nullptr, empty.get());
        EXPECT_FALSE(empty.owner());
        // An empty pointer holds no count and reports 1 all the same.
        EXPECT_EQ(1, empty.useCount());
        // The expected text is the condition as SharedPtr spells it, so rewording that check means
        // changing these tests.
        EXPECT_EQ(L"px_ != 0", assertionOf([&] { (void)empty->value; }));
        EXPECT_EQ(L"px_ != 0", assertionOf([&] { (void)(*empty).value; }));
        SharedPtr<Tracked, CountingCounter> copy(empty);
        SharedPtr<Tracked, CountingCounter> assigned;
        assigned = copy;
        EXPECT_EQ(1, empty.useCount());
        EXPECT_EQ(1, copy.useCount());
        EXPECT_EQ(1, assigned.useCount());
    }
    EXPECT_EQ(0, CountingCounter::created);
    EXPECT_EQ(0, CountingCounter::alive);
}

// A growing std::vector moves copyable elements only if their move constructor cannot throw, and
// copies them otherwise; the vector part of the next test relies on this.
static_assert(std::is_nothrow_move_constructible<SharedPtr<Tracked>>::value, "moves must not throw");
static_assert(std::is_nothrow_move_assignable<SharedPtr<Tracked>>::value, "moves must not throw");

TEST_F(SharedPtrTest, MovesHandOverTheReferenceWithoutCounting)
{
    CountingCounter::created = 0;
    {
        SharedPtr<Tracked, CountingCounter> p(new Tracked(1));
        SharedPtr<Tracked, CountingCounter> copy(p);
        SharedPtr<Tracked, CountingCounter> moved(std::move(p));
        EXPECT_EQ(nullptr, p.get());
        EXPECT_FALSE(p.owner());
        EXPECT_EQ(1, p.useCount());
        // Still 2, for `copy` and `moved`: the move passed on the reference that p had.
        EXPECT_EQ(2, moved.useCount());
        EXPECT_TRUE(moved.owner());
        EXPECT_EQ(1, moved->value);

        // Moving onto a copy of the same object keeps the object alive.
        copy = std::move(moved);
        EXPECT_EQ(1, copy.useCount());
        EXPECT_EQ(1, Tracked::alive);
        EXPECT_EQ(nullptr, moved.get());

        // Moving onto the last holder of another object deletes that one.
        SharedPtr<Tracked, CountingCounter> other(new Tracked(2));
        other = std::move(copy);
        EXPECT_EQ(1, Tracked::alive);
        EXPECT_EQ(1, other->value);
        EXPECT_EQ(1, other.useCount());

        SharedPtr<Tracked, CountingCounter>& alias = other;
        // Source and target are the same pointer here, so releasing the target before taking over
        // the source would delete the object.
        other = std::move(alias);
        EXPECT_EQ(1, other->value);
        EXPECT_EQ(1, other.useCount());

        // A derived pointer moves into a base pointer.
        SharedPtr<Derived, CountingCounter> derived(new Derived);
        SharedPtr<Tracked, CountingCounter> base(std::move(derived));
        EXPECT_EQ(nullptr, derived.get());
        EXPECT_EQ(7, base->value);
        EXPECT_EQ(1, base.useCount());

        // Moving into a vector that grows copies no counts either.
        std::vector<SharedPtr<Tracked, CountingCounter>> many;
        for (int i = 0; i < 9; ++i)
            many.push_back(SharedPtr<Tracked, CountingCounter>(new Tracked(i)));
        for (auto const& q : many)
            EXPECT_EQ(1, q.useCount());
        // One count per new object: Tracked(1), Tracked(2), Derived and the nine in the vector
        // make 12. A copy or move that allocated one would raise this.
        EXPECT_EQ(12, CountingCounter::created);
    }
    EXPECT_EQ(0, CountingCounter::alive);
}

TEST_F(SharedPtrTest, SelfAssignmentChangesNothing)
{
    SharedPtr<Tracked> p(new Tracked(3));
    SharedPtr<Tracked> other(p);
    SharedPtr<Tracked>& alias = p;
    p = alias;
    EXPECT_EQ(2, p.useCount());
    EXPECT_EQ(3, p->value);
    EXPECT_EQ(1, Tracked::alive);
}

TEST_F(SharedPtrTest, AssignmentReleasesTheOldObject)
{
    SharedPtr<Tracked> a(new Tracked(1));
    SharedPtr<Tracked> b(new Tracked(2));
    a = b;
    EXPECT_EQ(1, Tracked::alive);
    EXPECT_EQ(2, a.useCount());
    EXPECT_EQ(2, a->value);

    Tracked outside(9);
    SharedPtr<Tracked> view(&outside, false);
    // Assignment copies the ownership flag too, so a stops owning, and b is left as the last
    // holder of Tracked(2). The assignment to b below then deletes it.
    a = view;
    EXPECT_FALSE(a.owner());
    EXPECT_EQ(1, b.useCount());
    b = a;
    EXPECT_EQ(1, Tracked::alive); // only `outside`
}

TEST_F(SharedPtrTest, ResetWithTheHeldPointerIsRefused)
{
    Tracked* raw = new Tracked(4);
    SharedPtr<Tracked> p(raw);
    SharedPtr<Tracked> copy(p);
    // Accepting the held pointer would put one object under two counts and delete it twice. The
    // refusal comes before anything is released, so the count is still 2.
    EXPECT_EQ(L"p == 0 || p != px_", assertionOf([&] { p.reset(raw); }));
    EXPECT_EQ(raw, p.get());
    EXPECT_EQ(2, p.useCount());
    EXPECT_EQ(1, Tracked::alive);
}

TEST_F(SharedPtrTest, ResetTakesANewObjectUnderAFreshCount)
{
    SharedPtr<Tracked> p(new Tracked(1));
    SharedPtr<Tracked> copy(p);
    p.reset(new Tracked(2));
    EXPECT_EQ(1, p.useCount());
    EXPECT_EQ(1, copy.useCount());
    EXPECT_EQ(2, p->value);
    EXPECT_EQ(1, copy->value);
    EXPECT_EQ(2, Tracked::alive);

    copy.reset(0);
    EXPECT_EQ(nullptr, copy.get());
    EXPECT_EQ(1, copy.useCount());
    EXPECT_EQ(1, Tracked::alive);

    // A non-owning pointer that is reset owns what it is given.
    Tracked outside(3);
    SharedPtr<Tracked> view(&outside, false);
    view.reset(new Tracked(4));
    EXPECT_TRUE(view.owner());
    // Tracked(2) in p, `outside`, and the new Tracked(4).
    EXPECT_EQ(3, Tracked::alive);
}

TEST_F(SharedPtrTest, CleanupLeavesAnEmptyPointer)
{
    SharedPtr<Tracked> p(new Tracked(1));
    SharedPtr<Tracked> copy(p);
    p.cleanup();
    EXPECT_EQ(nullptr, p.get());
    EXPECT_EQ(1, p.useCount());
    EXPECT_EQ(1, copy.useCount());
    copy.cleanup();
    EXPECT_EQ(0, Tracked::alive);
}

TEST_F(SharedPtrTest, DerivedObjectsAreSharedAndDeletedThroughTheBase)
{
    Derived::destroyed = 0;
    {
        SharedPtr<Derived> derived(new Derived);
        SharedPtr<Tracked> base(derived);
        EXPECT_EQ(2, base.useCount());
        EXPECT_EQ(7, base->value);
        // Leaves the base pointer as the last holder; it shares the count made for the derived one
        // and runs the Derived destructor once.
        derived.reset();
        EXPECT_EQ(0, Derived::destroyed);
    }
    EXPECT_EQ(1, Derived::destroyed);
}

TEST_F(SharedPtrTest, OrdersByAddress)
{
    std::vector<SharedPtr<Tracked>> objects;
    for (int i = 0; i < 5; ++i)
        objects.push_back(SharedPtr<Tracked>(new Tracked(i)));
    std::set<SharedPtr<Tracked>> set(objects.begin(), objects.end());
    set.insert(objects[2]);
    EXPECT_EQ(5u, set.size());
    Tracked const* previous = nullptr;
    for (SharedPtr<Tracked> const& p : set)
    {
        EXPECT_LT(previous, p.get());
        previous = p.get();
    }
    EXPECT_EQ(2, objects[2].useCount()); // the vector and the set, no more
}

TEST_F(SharedPtrTest, CopiesOnManyThreadsKeepTheCount)
{
    SharedPtr<Tracked> p(new Tracked(1));
    std::vector<std::thread> threads;
    // Each thread works on its own captured copy of p, so the threads share the count but no
    // SharedPtr object. Every round takes two references and drops them again.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([p] {
            for (int i = 0; i < 20000; ++i)
            {
                SharedPtr<Tracked> copy(p);
                SharedPtr<Tracked> other;
                other = copy;
            }
        });
    // A std::thread must be joined before it is destroyed, and the count is 1 again once the
    // threads' copies are gone.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(1, p.useCount());
    EXPECT_EQ(1, Tracked::alive);
}

namespace
{

/// A count that can be made to read 0 while references remain, as a
/// corrupted count would. Counts are kept track of, so that the test can
/// free those a refused release leaves behind.
class BrokenCounter
{
public:
    static bool broken;
    static std::set<BrokenCounter*> live;
    static BrokenCounter* create(int initial)
    {
        BrokenCounter* c = new BrokenCounter(initial);
        live.insert(c);
        return c;
    }
    static void deallocate(void* p, unsigned long)
    {
        live.erase(static_cast<BrokenCounter*>(p));
        delete static_cast<BrokenCounter*>(p);
    }
    // Just the reading is falsified; the real number goes on being counted, so clearing `broken`
    // gives back the true count.
    int operator()() const { return broken ? 0 : count_; }
    int increment() { return ++count_; }
    int decrement() { return --count_; }

private:
    explicit BrokenCounter(int initial) : count_(initial) {}
    int count_;
};
bool BrokenCounter::broken = false;
std::set<BrokenCounter*> BrokenCounter::live;

} // namespace

TEST_F(SharedPtrTest, ACountFoundAtZeroDeletesNothing)
{
    PlatformTestSupport::LogCapture log;
    // Kept because the refused release leaves the object to the test, which deletes it at the end.
    Tracked* raw = new Tracked(1);
    {
        SharedPtr<Tracked, BrokenCounter> p(raw);
        BrokenCounter::broken = true;
        EXPECT_EQ(L"(*pn_) () > 0", assertionOf([&] { p.cleanup(); }));
        // Refused before anything changed, and no count is left behind.
        EXPECT_EQ(raw, p.get());
        EXPECT_EQ(1u, BrokenCounter::live.size());
        EXPECT_TRUE(log.lines.empty());
    }
    // The destructor cannot throw: it reports and deletes nothing.
    BrokenCounter::broken = false;
    EXPECT_EQ(1, Tracked::alive);
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ("kavrel", log.lines[0].name);
    EXPECT_NE(std::wstring::npos, log.lines[0].text.find(L"(*pn_) () > 0"));
    delete raw;
    // Loops over a copy of the set, as deallocate erases from `live` and would invalidate the
    // iterator in use.
    for (BrokenCounter* c : std::set<BrokenCounter*>(BrokenCounter::live))
        BrokenCounter::deallocate(c, 0);
}

TEST_F(SharedPtrTest, CopyingFromACountAtZeroIsRefused)
{
    {
        SharedPtr<Tracked, BrokenCounter> p(new Tracked(3));
        SharedPtr<Tracked, BrokenCounter> other(new Tracked(4));
        BrokenCounter::broken = true;
        EXPECT_EQ(L"(*pn_) () > 0", assertionOf([&] { SharedPtr<Tracked, BrokenCounter> copy(p); }));
        // Converting to Tracked const goes through another constructor, which has to make the same
        // check.
        EXPECT_EQ(L"(*pn_) () > 0", assertionOf([&] { SharedPtr<Tracked const, BrokenCounter> copy(p); }));
        // Assignment is refused before this pointer lets go of its object.
        EXPECT_EQ(L"(*pn_) () > 0", assertionOf([&] { other = p; }));
        BrokenCounter::broken = false;
        // None of the refused copies raised the count, and with the reading restored both pointers
        // can release their objects normally.
        EXPECT_EQ(1, p.useCount());
        EXPECT_EQ(4, other->value);
        EXPECT_EQ(1, other.useCount());
        p.cleanup();
    }
    EXPECT_TRUE(BrokenCounter::live.empty());
}
