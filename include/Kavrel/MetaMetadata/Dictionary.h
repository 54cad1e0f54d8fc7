#ifndef KAVREL_METAMETADATA_DICTIONARY_H
#define KAVREL_METAMETADATA_DICTIONARY_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/LocalTagMap.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/UniversalLabelMap.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <map>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace MetaMetadata
{

/// The meta-dictionary: which set classes exist (by set key), which
/// properties exist (meta-elements by label), which properties each class
/// has, and which static local tags stand for which labels. The library
/// ships one, of the SMPTE Metadata Registers (standardDictionary(),
/// StandardDictionary.h); a client may build its own, completely, and hand
/// it over as a Templates::SharedPtr; the library only reads it.
///
/// Building, in this order: add every meta-element; build each set class
/// from MetaAttributes on the dictionary's own meta-elements
/// (findMetaElement) and add it once complete (a copy is stored); add the
/// static local tags at any time before use. Every add replaces silently.
///
/// Owns its meta-elements and copies of the set classes added. A copy of a
/// dictionary shares the meta-elements with its source (reference counted):
/// either may be destroyed first, and no element is destroyed twice. A
/// meta-element replaced by a later add under the same label stays alive as
/// long as the dictionary, so attributes built on it stay valid.
///
/// Keys, labels and tags compare as plain byte strings: a set class matches
/// only a key equal in all 16 bytes, version byte included. Lookups by key,
/// label and tag are ordered-map searches; the lookups by property are linear
/// scans. No lock is taken; one writer at a time, readers freely once built.
class KAVREL_API Dictionary : public LocalTagMap, public UniversalLabelMap
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Static local tag to label, in ascending tag order.
    typedef std::map<Types::LocalTag, Types::UniversalLabel> LocalTag2ULMap;
    typedef LocalTag2ULMap::const_iterator LocalTag2ULIterator;
    /// Meta-elements by the label they were added under, ascending.
    typedef std::map<Types::UniversalLabel, MetaElement const*> MetaElementMap;
    typedef MetaElementMap::const_iterator MetaElementIterator;
    /// Set classes by the key they were added under, ascending.
    typedef std::map<KLV::Key, MetaMetadataSet> MetaMetadataSetMap;
    typedef MetaMetadataSetMap::const_iterator MetaMetadataSetIterator;

    /// Empty.
    Dictionary();
    /// Copies the four maps; the meta-elements are shared with other.
    Dictionary(Dictionary const& other);
    Dictionary& operator=(Dictionary const& other);
    ~Dictionary() override;

    /// tag -> label and label -> tag, each replacing an entry with the same
    /// key; an earlier pairing stays in the other map.
    void add(Types::LocalTag const& tag, Types::UniversalLabel const& label) override;
    /// The label of a static local tag, or null.
    Types::UniversalLabel const* find(Types::LocalTag const& tag) const override;
    /// The static local tag of a label, or null.
    Types::LocalTag const* find(Types::UniversalLabel const& label) const override;

    /// Takes ownership of element and files it under label (the element's own
    /// label is not consulted), replacing an earlier element. A null element
    /// throws Exceptions::Assertion.
    void add(Types::UniversalLabel const& label, std::unique_ptr<MetaElement> element) override;
    /// The meta-element filed under label, or null.
    MetaElement const* findMetaElement(Types::UniversalLabel const& label) const override;

    /// Stores a copy of setClass under key, replacing an earlier one. key is
    /// not compared with the class's own key: a mismatch shows when sets of
    /// that key are created or loaded.
    virtual void add(KLV::Key const& key, MetaMetadataSet const& setClass);
    /// The set class filed under key, or null.
    virtual MetaMetadataSet const* find(KLV::Key const& key) const;

    /// Pointers and iterators stay valid until their entry is replaced or the
    /// dictionary is destroyed.
    LocalTag2ULIterator localTag2ULBegin() const;
    LocalTag2ULIterator localTag2ULEnd() const;
    MetaElementIterator metaElementBegin() const;
    MetaElementIterator metaElementEnd() const;
    MetaMetadataSetIterator metaMetadataSetBegin() const;
    MetaMetadataSetIterator metaMetadataSetEnd() const;

    /// The meta-elements, in label order, whose property name equals value
    /// exactly; elements without that property are skipped.
    std::vector<MetaElement const*> findMetaElementProperty(wchar_t const* name, wchar_t const* value) const;
    /// The set classes, in key order, whose own property name equals value.
    std::vector<MetaMetadataSet const*> findMetaMetadataSetProperty(wchar_t const* name,
                                                                    wchar_t const* value) const;
    /// The set classes, in key order and each once, that have a meta-attribute
    /// whose own property name (not its meta-element's) equals value.
    std::vector<MetaMetadataSet const*> findMetaMetadataSetWithMetaAtributeProperty(wchar_t const* name,
                                                                                    wchar_t const* value) const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MetaMetadata
} // namespace Kavrel

#endif
