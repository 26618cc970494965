// Ids stand for registered names: numbers in registration order, names back on demand, and the
// derived ids of versions and prefixes.

#include "kernel/id.h"

#include <QDataStream>

#include <gtest/gtest.h>

TEST(Id, NamesAreNumberedOnceInRegistrationOrder)
{
    const Id first("IdTest.first");
    const Id second("IdTest.second");
    EXPECT_GE(first.number(), 10000000u);
    EXPECT_EQ(second.number(), first.number() + 1);
    EXPECT_EQ(Id("IdTest.first"), first);
    EXPECT_EQ(Id::fromText(QStringLiteral("IdTest.second")), second);
    EXPECT_EQ(first.text(), QStringLiteral("IdTest.first"));
    EXPECT_TRUE(first == "IdTest.first");
    EXPECT_FALSE(first == "IdTest.firs");
    EXPECT_EQ(Id::nameForNumber(0), nullptr);
    EXPECT_TRUE(Id().nameBytes().isEmpty());
}

TEST(Id, EmptyNamesGiveTheInvalidId)
{
    EXPECT_FALSE(Id::fromText(QString()).isValid());
    EXPECT_FALSE(Id::fromBytes(QByteArray()).isValid());
    EXPECT_FALSE(Id::fromSettingValue(QVariant()).isValid());
    EXPECT_FALSE(Id(nullptr).isValid());
    EXPECT_FALSE(Id() == "");
}

TEST(Id, DerivedNames)
{
    EXPECT_EQ(Id::fromVersion("a.b", 2, -1).text(), QStringLiteral("a.b.2"));
    EXPECT_EQ(Id::fromVersion("a.b", 2, 5).text(), QStringLiteral("a.b.2.5"));
    EXPECT_EQ(Id::fromVersion("a.b", -1, 3).text(), QStringLiteral("a.b"));
    EXPECT_EQ(Id("abc.def").textAfterPrefix(Id("abc.")), QStringLiteral("def"));
    EXPECT_EQ(Id("abc.def").textAfterPrefix(Id("xyz")), QString());
    EXPECT_EQ(Id("item").appendNumber(12).text(), QStringLiteral("item12"));
    EXPECT_EQ(Id("item").appendText(QStringLiteral("ä")).text(), QStringLiteral("itemä"));
    EXPECT_EQ(Id("item").prependText("my.").text(), QStringLiteral("my.item"));
    EXPECT_TRUE(Id("apple").lessByText(Id("Banana")));
    EXPECT_FALSE(Id("Banana").lessByText(Id("apple")));
}

TEST(Id, SetsTextsAndStreams)
{
    const Id b("IdTest.set.b");
    const Id a("IdTest.set.a");
    EXPECT_EQ(Id::textsOfSet({a, b}), QStringList({"IdTest.set.b", "IdTest.set.a"}));
    EXPECT_EQ(Id::setFromTexts({"IdTest.set.a", "IdTest.set.b"}), QSet<Id>({a, b}));

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << a;
    }
    QDataStream in(bytes);
    Id read;
    in >> read;
    EXPECT_EQ(read, a);
    EXPECT_EQ(Id::fromSettingValue(a.settingValue()), a);
}
