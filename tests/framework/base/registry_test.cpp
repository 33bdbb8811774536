/*
 * Tests two static registries: one creates every class registered under a base type, the other
 * lists the fields registered under an attribute type. In both, entries are registered explicitly,
 * repeats are ignored and results come back in registration order. Lookups match on types, so the
 * template arguments decide what is found.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/base/AttributeFieldFinder.h"
#include "framework/base/TypeActivator.h"

namespace {

struct Handler {
    virtual ~Handler() = default;
    virtual std::string tag() const = 0;
};
struct FirstHandler : Handler {
    explicit FirstHandler(int n) : n(n) {}
    std::string tag() const override { return "first" + std::to_string(n); }
    int n;
};
struct SecondHandler : Handler {
    explicit SecondHandler(int n) : n(n) {}
    std::string tag() const override { return "second" + std::to_string(n); }
    int n;
};
// Derives from Handler but is never registered; the count of two below shows that inheritance
// alone is not enough.
struct Unregistered : Handler {
    std::string tag() const override { return "never"; }
};

// Empty types that serve only as attribute keys.
struct Saved {};
struct Shown {};
struct Settings {
    int volume = 3;
    float speed = 1.5f;
    int hidden = 9;
    int plain = 0;
};

}  // namespace

TEST(TypeActivator, ResolvesEveryRegisteredClassWithTheSameArguments) {
    // These two expect true, so they must be the first registrations of these pairs in the
    // process.
    EXPECT_TRUE((TypeActivator::Register<Handler, FirstHandler, int>()));
    EXPECT_TRUE((TypeActivator::Register<Handler, SecondHandler, int>()));
    EXPECT_FALSE((TypeActivator::Register<Handler, FirstHandler, int>()));  // once only
    // The argument goes to each constructor in turn, which is why both tags end in 7.
    auto all = TypeActivator::Resolve<Handler>(7);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->tag(), "first7");
    EXPECT_EQ(all[1]->tag(), "second7");
    // The constructor argument types are part of the key, so classes registered for int are not
    // found without one.
    EXPECT_TRUE(TypeActivator::Resolve<Handler>().empty());  // none registered without arguments
}

TEST(AttributeFieldFinder, FieldsWithExactlyTheAttributeOnce) {
    AttributeFieldFinder::Register<Saved>(&Settings::volume, "volume");
    // The same field again: it must still be listed once.
    AttributeFieldFinder::Register<Saved>(&Settings::volume, "volume");
    AttributeFieldFinder::Register<Saved>(&Settings::speed, "speed");
    // The last argument marks the field as non-public, so default lookups skip it and NonPublic
    // has to be asked for.
    AttributeFieldFinder::Register<Saved>(&Settings::hidden, "hidden", false);
    AttributeFieldFinder::Register<Shown>(&Settings::plain, "plain");

    auto names = [](const std::vector<AttributeFieldFinder::FieldInfo>& fields) {
        std::vector<std::string> out;
        for (auto& f : fields) out.push_back(f.name);
        return out;
    };
    using F = AttributeFieldFinder;
    EXPECT_EQ(names(F::GetFieldsWithAttribute<Saved, Settings>()), (std::vector<std::string>{"volume", "speed"}));
    EXPECT_EQ(names(F::GetFieldsWithAttribute<Saved, Settings>(F::NonPublic)), std::vector<std::string>{"hidden"});
    EXPECT_EQ(names(F::GetFieldsWithAttribute<Saved, Settings>(F::Public | F::NonPublic)),
              (std::vector<std::string>{"volume", "speed", "hidden"}));
    EXPECT_EQ(names(F::GetFieldsWithAttribute<Shown, Settings>()), std::vector<std::string>{"plain"});
    // The owning class counts too: Saved has no registered fields, although the attribute Shown is
    // in use.
    EXPECT_TRUE((F::GetFieldsWithAttribute<Shown, Saved>().empty()));

    Settings s;
    // Index 0 is volume and index 1 is speed. on() gives a pointer into the object passed in, so
    // writing 8 through it changes s itself.
    auto fields = F::GetFieldsWithAttribute<Saved, Settings>();
    ASSERT_NE(fields[0].on<int>(s), nullptr);
    *fields[0].on<int>(s) = 8;
    EXPECT_EQ(s.volume, 8);
    EXPECT_EQ(fields[0].on<float>(s), nullptr);  // wrong field type is refused
    EXPECT_FLOAT_EQ(*fields[1].on<float>(s), 1.5f);
}
