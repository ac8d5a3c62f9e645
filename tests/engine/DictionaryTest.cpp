/*
 * Pins down the behaviour of Dictionary, an ordered table of string pairs with a fixed number of
 * slots. The tests cover lookup by key and by index, the special standing of empty values,
 * removal, the limit of 129 entries and the errors raised beyond it. The last two pass values
 * through a MemoryPropertyStore, where the tags <row>, <col> and <value> are held as single
 * control bytes.
 */
#include "base/DtcError.h"
#include "engine/Dictionary.h"
#include "platform/MemoryPropertyStore.h"

#include <gtest/gtest.h>

using pv::Dictionary;
using Keys = std::vector<std::string>;

TEST(Dictionary, KeepsInsertionOrderAndCaseSensitiveKeys) {
    Dictionary d;
    d.atPut("Width", "300");
    d.atPut("WIDTH", "400");
    d.atPut("", "empty key is legal");
    // Putting an existing key replaces its value in place, so the count stays at 3 and "Width"
    // remains first.
    d.atPut("Width", "310");
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.GetKeys(), (Keys{"Width", "WIDTH", ""}));
    EXPECT_EQ(d.atGet("Width"), "310");
    EXPECT_EQ(d.atGet("WIDTH"), "400");
    EXPECT_EQ(d.atGet("width"), "");
}

TEST(Dictionary, EmptyValuesCountAsAbsentUnlessAsked) {
    Dictionary d;
    d.atPut("A", "");  // a new key with an empty value is not added
    EXPECT_EQ(d.Count(), 0);
    d.atPut("A", "", true);
    EXPECT_EQ(d.Count(), 1);

    d.atPut("B", "2");
    d.atPut("B", "");  // an existing key is emptied, not removed
    EXPECT_EQ(d.Count(), 2);
    EXPECT_FALSE(d.includes("B"));
    EXPECT_TRUE(d.includes("B", true));
    EXPECT_FALSE(d.includes("C", true));
    // Both entries exist but are empty, so the plain list leaves them out; only the call with true
    // shows them.
    EXPECT_EQ(d.GetKeys(), Keys{});
    EXPECT_EQ(d.GetKeys(true), (Keys{"A", "B"}));
}

TEST(Dictionary, RemovalShiftsLaterEntriesAndLeavesTheVacatedSlot) {
    Dictionary d;
    d.atPut("A", "1");
    d.atPut("B", "2");
    d.atPut("C", "3");
    // The slots go from A, B, C to B, C, C with a count of 2: the later entries move down one
    // place and the last slot is not cleared.
    d.removeKey("A");
    // Removing an absent key does nothing and raises no error.
    d.removeKey("missing");
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.keyAtIndex(0), "B");
    EXPECT_EQ(d.keyAtIndex(1), "C");
    EXPECT_EQ(d.keyAtIndex(2), "C");  // the slot keeps what last occupied it
    EXPECT_EQ(d.valueAtIndex(2), "3");
    EXPECT_EQ(d.keyAtIndex(3), "");   // never used
    // Index 128 is the last slot of the table. It can be read although only two entries are in
    // use, because the limit is the table and not Count.
    EXPECT_EQ(d.keyAtIndex(128), "");

    d.atPut("D", "4");  // an addition overwrites the stale slot
    EXPECT_EQ(d.keyAtIndex(2), "D");
    // Writing by index empties the value but leaves the key and its slot alone.
    d.putAtIndex(0, "");
    EXPECT_EQ(d.atGet("B"), "");
    EXPECT_EQ(d.keyAtIndex(0), "B");
}

TEST(Dictionary, FindsEveryKeyThroughAFullTableAndRemovals) {
    // Keys of every length up to past 24 bytes, some alike but for their last byte.
    std::vector<std::string> keys{""};
    // The number at the end makes each key unique, while i % 25 varies the length: 24 gives 24
    // letters plus "24", 26 bytes in all. With the empty key, the list fills the table exactly.
    for (int i = 1; i < Dictionary::Capacity; ++i) keys.push_back(std::string(i % 25, 'k') + std::to_string(i));
    Dictionary d;
    for (size_t i = 0; i < keys.size(); ++i) d.atPut(keys[i], "v" + std::to_string(i));
    EXPECT_THROW(d.atPut("one more", "x"), pv::DtcError);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(d.atGet(keys[i]), "v" + std::to_string(i)) << keys[i];
    // A run of letters without a number was not added, so a match on the beginning of a key must
    // not count as a find.
    EXPECT_FALSE(d.includes("kkk", true));

    // Removes indexes 0, 3, 6 and so on up to 126, which is 43 of the 129 keys. Removal goes by
    // key, so the shifting of entries does not disturb the loop.
    for (size_t i = 0; i < keys.size(); i += 3) d.removeKey(keys[i]);
    Keys left;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i % 3 == 0) {
            EXPECT_FALSE(d.includes(keys[i], true)) << keys[i];
        } else {
            EXPECT_EQ(d.atGet(keys[i]), "v" + std::to_string(i)) << keys[i];
            left.push_back(keys[i]);
        }
    }
    // The 86 remaining keys keep their original order through all the removals.
    EXPECT_EQ(d.GetKeys(), left);
    d.atPut(keys[0], "back");
    EXPECT_EQ(d.atGet(keys[0]), "back");
    // A key that was removed and put again counts as new: it goes to the end and does not return
    // to its old place.
    EXPECT_EQ(d.keyAtIndex(d.Count() - 1), keys[0]);
}

TEST(Dictionary, IndexOutsideTheTableRaisesAndChangesNothing) {
    Dictionary d;
    d.atPut("A", "1");
    // One below the first slot, one past the last (128), and a value far outside.
    for (int index : {-1, 129, 32767}) {
        EXPECT_THROW(d.keyAtIndex(index), pv::DtcError) << index;
        EXPECT_THROW(d.valueAtIndex(index), pv::DtcError) << index;
        EXPECT_THROW(d.putAtIndex(index, "x"), pv::DtcError) << index;
    }
    // Removing at or past Count would corrupt the table: refused.
    EXPECT_THROW(d.removeAtIndex(1), pv::DtcError);
    EXPECT_THROW(d.removeAtIndex(-1), pv::DtcError);
    EXPECT_EQ(d.Count(), 1);
    try {
        d.keyAtIndex(200);
    } catch (const pv::DtcError& e) {
        // The error carries its number and the class and method that raised it, so a caller can
        // tell where it came from.
        EXPECT_EQ(e.number(), pv::ErrIndexOutOfRange);
        EXPECT_EQ(e.source(), "Dictionary.keyAtIndex");
    }
}

TEST(Dictionary, HoldsExactly129Entries) {
    Dictionary d;
    for (int i = 0; i < 129; ++i) d.atPut("K" + std::to_string(i), "v");
    EXPECT_EQ(d.Count(), 129);
    EXPECT_EQ(d.keyAtIndex(128), "K128");
    EXPECT_THROW(d.atPut("one more", "v"), pv::DtcError);
    // The refused addition leaves no trace: neither the count nor the keys have changed.
    EXPECT_EQ(d.Count(), 129);
    EXPECT_FALSE(d.includes("one more", true));
    d.atPut("K5", "replacing still works");  // no new slot needed
    EXPECT_EQ(d.atGet("K5"), "replacing still works");
    d.atPut("new but empty", "");  // not added, so no failure
}

TEST(Dictionary, DumpListsEveryEntryInOrder) {
    Dictionary d;
    EXPECT_EQ(d.Dump(), "");
    d.atPut("A", "1");
    // The third argument keeps the empty entry, and Dump lists it, unlike GetKeys() without an
    // argument.
    d.atPut("B", "", true);
    EXPECT_EQ(d.Dump(), "A=\"1\"\r\nB=\"\"\r\n");
}

TEST(Dictionary, ReadFromKeepsCurrentValuesAsDefaultsAndRestoresTags) {
    pv::MemoryPropertyStore store;
    // The literals are split because b, c and d are hex digits: written in one piece, "\x02b"
    // would be read as a single escape.
    store.WriteProperty("CONTENTS", "a\x02" "b\x03" "c\x04" "d", "");
    store.WriteProperty("UNKNOWN", "ignored", "");
    Dictionary d;
    d.atPut("CONTENTS", "default");
    d.atPut("WIDTH", "300");
    // The dictionary serves as its own defaults, so WIDTH, which the store lacks, keeps "300".
    d.readFrom(store, &d);
    EXPECT_EQ(d.atGet("CONTENTS"), "a<row>b<col>c<value>d");
    EXPECT_EQ(d.atGet("WIDTH"), "300");
    // Only names already in the dictionary are asked for, so other entries of the store are not
    // taken in.
    EXPECT_FALSE(d.includes("UNKNOWN", true));

    Dictionary fresh;  // no defaults: an absent name reads as empty
    fresh.atPut("WIDTH", "300");
    fresh.readFrom(store, nullptr);
    EXPECT_EQ(fresh.atGet("WIDTH"), "");
}

TEST(Dictionary, WriteToStoresOnlyWhatDiffersFromTheDefaults) {
    Dictionary defaults;
    defaults.atPut("SAME", "x");
    defaults.atPut("TAGGED", "<row>");
    defaults.atPut("CHANGED", "old");
    defaults.atPut("EMPTIED", "keep");

    Dictionary d;
    d.atPut("SAME", "x");
    d.atPut("TAGGED", "<row>");  // compared after conversion, so it differs from "<row>"
    d.atPut("CHANGED", "new<col>1");
    d.atPut("EMPTIED", "", true);

    pv::MemoryPropertyStore store;
    // Each value is converted to its stored form and compared with the default as it stands. SAME
    // matches and is skipped, CHANGED differs and is stored, and TAGGED is stored although both
    // sides hold "<row>".
    d.writeTo(store, &defaults);
    EXPECT_FALSE(store.contains("SAME"));
    EXPECT_EQ(store.ReadProperty("TAGGED", "?"), "\x02");
    EXPECT_EQ(store.ReadProperty("CHANGED", "?"), "new\x03" "1");
    EXPECT_FALSE(store.contains("EMPTIED"));  // an empty value is never stored...

    Dictionary reloaded = defaults;  // ...so it comes back with its template default
    reloaded.readFrom(store, &reloaded);
    EXPECT_EQ(reloaded.atGet("EMPTIED"), "keep");
    EXPECT_EQ(reloaded.atGet("CHANGED"), "new<col>1");
}
