#!/usr/bin/env python3
"""Writes the standard dictionary's table from the SMPTE Metadata Registers.

    scripts/generate-standard-dictionary.py [REGISTERS_DIR]

REGISTERS_DIR holds Groups.xml, Elements.xml, Types.xml and Labels.xml
(default: ../shared/registers beside the checkout). The script writes
src/protected/MetaMetadata/StandardDictionaryTable.h and
src/MetaMetadata/StandardDictionaryTable.cpp, and the label constants
include/Kavrel/Metadata/Structural/StandardLabels.h with one source per
catalogue in src/Metadata/Structural/.
Run it by hand when the registers change and check its output in: a build
needs nothing beyond CMake and a compiler.

What it takes from the registers: every group that descends from
InterchangeObject (and every group a reference of those names), its parent,
its own properties (label, static local tag, optional or required), and each
property's value type mapped onto the library's value types. A type the
library has no class for becomes DataValue, opaque bytes that read and write
back unchanged.
"""

import os
import re
import sys
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# ------------------------------------------------------------------ reading


def read_register(path):
    root = ElementTree.parse(path).getroot()
    namespace = root.tag.split('}')[0] + '}'
    entries = []
    for entry in root.iter(namespace + 'Entry'):
        fields = {}
        for child in entry:
            tag = child.tag[len(namespace):]
            if tag in ('Contents', 'Facets'):
                fields[tag] = [{item.tag[len(namespace):]: (item.text or '').strip() for item in record}
                               for record in child]
            else:
                fields[tag] = (child.text or '').strip()
        entries.append(fields)
    return entries


def ul_hex(urn):
    """The 32 lower-case hexadecimal digits of an urn:smpte:ul: text."""
    digits = urn.strip().lower().replace('urn:smpte:ul:', '').replace('.', '')
    if not re.fullmatch('[0-9a-f]{32}', digits):
        raise ValueError('not a universal label: ' + urn)
    return digits


def ul_bytes(digits):
    return [int(digits[i:i + 2], 16) for i in range(0, 32, 2)]


# ------------------------------------------------------------------ the value types
#
# Library value types by identifier (Types/Identifiers/Identifier.h).
ID = {
    'ARRAY': 0, 'BATCH': 1, 'BOOLEAN': 2, 'DATA_STREAM': 3, 'INT16': 5, 'INT32': 6, 'INT64': 7, 'INT8': 8,
    'ISO7_BIT_CHAR_STRING': 9, 'LENGTH': 11, 'POSITION': 13, 'PRODUCT_VERSION_TYPE': 14, 'RATIONAL': 15,
    'TIMESTAMP_TYPE': 16, 'UINT16': 17, 'UINT32': 18, 'UINT64': 19, 'UINT8': 20, 'UMID32': 21, 'UL': 23,
    'UNKNOWN': 24, 'UTF16_CHAR_STRING': 26, 'UUID': 27, 'VERSION_TYPE': 28, 'STRONG_REFERENCE': 29,
    'WEAK_REFERENCE': 30, 'ORIENTATION': 33, 'RGBA_LAYOUT': 34, 'SIGNAL_STANDARD': 35, 'DATA_VALUE': 36,
    'J2K_PICTURE_COMPONENT_TYPE': 37, 'J2K_CODING_STYLE_DEFAULT': 38, 'J2K_QUANTISATION_DEFAULT': 39,
    'UTF8_CHAR_STRING': 42,
}

# Register types that have a library class of their own, by type symbol.
NAMED_TYPES = {
    'Boolean': 'BOOLEAN', 'UInt8': 'UINT8', 'UInt16': 'UINT16', 'UInt32': 'UINT32', 'UInt64': 'UINT64',
    'Int8': 'INT8', 'Int16': 'INT16', 'Int32': 'INT32', 'Int64': 'INT64', 'LengthType': 'LENGTH',
    'PositionType': 'POSITION', 'Rational': 'RATIONAL', 'TimeStamp': 'TIMESTAMP_TYPE', 'VersionType': 'VERSION_TYPE',
    'ProductVersionType': 'PRODUCT_VERSION_TYPE', 'PackageIDType': 'UMID32', 'UMID': 'UMID32', 'AUID': 'UL',
    'UUID': 'UUID', 'UTF16String': 'UTF16_CHAR_STRING', 'ISO7': 'ISO7_BIT_CHAR_STRING',
    'UTF8String': 'UTF8_CHAR_STRING', 'Stream': 'DATA_STREAM', 'DataValue': 'DATA_VALUE', 'RGBALayout': 'RGBA_LAYOUT',
    'SignalStandardType': 'SIGNAL_STANDARD', 'ScanningDirectionType': 'ORIENTATION',
    'J2KComponentSizing': 'J2K_PICTURE_COMPONENT_TYPE',
}

# Properties that the structural classes read as another class than the
# register type gives, by element symbol: (kind, type, item type). An AUID
# that names an instance is a UUID; the JPEG 2000 marker segments have
# classes of their own; the AES3 fixed data are arrays of raw items.
PROPERTY_TYPES = {
    'GenerationID': ('simple', 'UUID', 'UNKNOWN'),
    'LinkedGenerationID': ('simple', 'UUID', 'UNKNOWN'),
    'ApplicationProductID': ('simple', 'UUID', 'UNKNOWN'),
    'TimecodeSource': ('simple', 'INT32', 'UNKNOWN'),
    'CodingStyleDefault': ('simple', 'J2K_CODING_STYLE_DEFAULT', 'UNKNOWN'),
    'QuantizationDefault': ('simple', 'J2K_QUANTISATION_DEFAULT', 'UNKNOWN'),
    'FixedChannelStatusData': ('collection', 'ARRAY', 'DATA_STREAM'),
    'FixedUserData': ('collection', 'ARRAY', 'DATA_STREAM'),
}

# Labels that the structural classes name with another version byte than the
# register's: the classes and the files they write keep theirs, and the
# register's label is known as well, so that a file carrying it still reads
# the property as typed.
CARRIED_VERSIONS = {
    'LinkedTimecodeTrackID': 0x11,
    'DataStreamNumber': 0x11,
}


# Properties that the structural classes have and the register's groups do
# not list (the register knows the elements): by group symbol, the element
# symbols, each optional and without a static local tag.
GROUP_ADDITIONS = {
    'Preface': ['ApplicationSchemes'],
    'MaterialPackage': ['PackageMarkerObject'],
    'PackageMarker': ['TimebaseReferenceTrackID', 'PackageMarkInPosition', 'PackageMarkOutPosition'],
    'AES3PCMDescriptor': ['LinkedTimecodeTrackID', 'DataStreamNumber'],
}


class Registers:
    def __init__(self, directory):
        self.groups = read_register(os.path.join(directory, 'Groups.xml'))
        self.elements = read_register(os.path.join(directory, 'Elements.xml'))
        self.types = read_register(os.path.join(directory, 'Types.xml'))
        self.labels = read_register(os.path.join(directory, 'Labels.xml'))
        self.group_by_ul = {ul_hex(g['UL']): g for g in self.groups}
        self.element_by_ul = {ul_hex(e['UL']): e for e in self.elements}
        self.type_by_ul = {ul_hex(t['UL']): t for t in self.types if 'UL' in t}
        self.element_by_symbol = {e['Symbol']: e for e in self.elements}
        for symbol in list(PROPERTY_TYPES) + list(CARRIED_VERSIONS) + \
                [s for additions in GROUP_ADDITIONS.values() for s in additions]:
            if symbol not in self.element_by_symbol:
                raise ValueError('the register has no element ' + symbol)

    def contents(self, group):
        """A group's own property records, with the additions above."""
        records = list(group.get('Contents', []))
        for symbol in GROUP_ADDITIONS.get(group['Symbol'], []):
            records.append({'UL': self.element_by_symbol[symbol]['UL'], 'IsOptional': 'true'})
        return records

    def parent(self, group):
        if 'Parent' not in group:
            return None
        return self.group_by_ul.get(ul_hex(group['Parent']))

    def ancestors(self, group):
        chain = []
        parent = self.parent(group)
        while parent is not None and parent not in chain:
            chain.append(parent)
            parent = self.parent(parent)
        return chain

    def type_of(self, element):
        if 'Type' not in element:
            return None
        return self.type_by_ul.get(ul_hex(element['Type']))

    def base(self, register_type):
        if register_type is None or 'BaseType' not in register_type:
            return None
        return self.type_by_ul.get(ul_hex(register_type['BaseType']))


# ------------------------------------------------------------------ the groups


def dictionary_groups(registers):
    """Every group descending from InterchangeObject, in register order, and
    the groups their references name."""
    root = next(g for g in registers.groups if g['Symbol'] == 'InterchangeObject')
    chosen = [g for g in registers.groups if g is root or root in registers.ancestors(g)]
    chosen_ids = {id(g) for g in chosen}
    # A set that a strong reference names is an interchange object whatever
    # its registered parent says: its items carry an instance UID.
    added = True
    while added:
        added = False
        for group in list(chosen):
            for record in registers.contents(group):
                element = registers.element_by_ul.get(ul_hex(record['UL']))
                target = reference_target(registers, element)
                if target is not None and id(target) not in chosen_ids:
                    chosen.append(target)
                    chosen_ids.add(id(target))
                    added = True
    return root, chosen


def reference_target(registers, element):
    """The group a strong or weak reference (or a set or array of them) names."""
    register_type = registers.type_of(element) if element else None
    if register_type is None:
        return None
    if register_type.get('TypeKind') in ('Set', 'VariableArray', 'FixedArray'):
        register_type = registers.base(register_type)
    if register_type is None or register_type.get('TypeKind') not in ('StrongReference', 'WeakReference'):
        return None
    if 'BaseType' not in register_type:
        return None
    return registers.group_by_ul.get(ul_hex(register_type['BaseType']))


def set_key(group):
    """A group's set key as files carry it: a local set with 2-byte tags and
    2-byte lengths (byte 5 0x53) where the register leaves the coding open."""
    key = ul_bytes(ul_hex(group['UL']))
    if key[5] == 0x7f:
        key[5] = 0x53
    return key


# ------------------------------------------------------------------ the properties


def is_definition(registers, group):
    """True for the definition objects that MXF names by label, not by set."""
    if group is None:
        return False
    names = [group['Symbol']] + [g['Symbol'] for g in registers.ancestors(group)]
    return 'DefinitionObject' in names or 'MetaDefinition' in names or group['Symbol'].endswith('Definition')


def simple_type(registers, register_type):
    """The identifier of a single value of register_type; DATA_VALUE when the
    library has no class for it."""
    seen = 0
    while register_type is not None and seen < 16:
        seen += 1
        symbol = register_type['Symbol']
        if symbol in NAMED_TYPES:
            return NAMED_TYPES[symbol]
        kind = register_type.get('TypeKind')
        if kind in ('Rename', 'Enumeration'):
            register_type = registers.base(register_type)
            continue
        if kind == 'Integer':
            return 'DATA_VALUE'
        if kind == 'WeakReference':
            if symbol.endswith('GlobalReference'):
                return 'UUID'
            target = registers.group_by_ul.get(ul_hex(register_type.get('BaseType', '0' * 32)))
            return 'UL' if is_definition(registers, target) else 'WEAK_REFERENCE'
        if kind == 'StrongReference':
            return 'STRONG_REFERENCE'
        return 'DATA_VALUE'
    return 'DATA_VALUE'


def property_type(registers, element):
    """(kind, type, item type) of a property."""
    if element['Symbol'] in PROPERTY_TYPES:
        return PROPERTY_TYPES[element['Symbol']]
    register_type = registers.type_of(element)
    if register_type is None:
        return ('simple', 'DATA_VALUE', 'UNKNOWN')
    kind = register_type.get('TypeKind')
    if register_type['Symbol'] not in NAMED_TYPES and kind in ('Set', 'VariableArray'):
        item = simple_type(registers, registers.base(register_type))
        base = registers.base(register_type)
        # Strings and raw bytes in an array have no counted wire form of
        # their own items: the whole value stays opaque.
        if item == 'DATA_VALUE' or item.endswith('CHAR_STRING') or (base and base.get('TypeKind') == 'Character'):
            return ('simple', 'DATA_VALUE', 'UNKNOWN')
        collection = 'BATCH' if kind == 'Set' else 'ARRAY'
        if item in ('STRONG_REFERENCE', 'WEAK_REFERENCE'):
            return ('referenceCollection', collection, item)
        return ('collection', collection, item)
    single = simple_type(registers, register_type)
    if single in ('STRONG_REFERENCE', 'WEAK_REFERENCE'):
        return ('reference', single, 'UNKNOWN')
    return ('simple', single, 'UNKNOWN')


# ------------------------------------------------------------------ the table


class Table:
    def __init__(self, registers):
        self.registers = registers
        root, groups = dictionary_groups(registers)
        self.groups = groups
        self.group_index = {id(g): i for i, g in enumerate(groups)}
        self.root = root
        self.properties = []          # dicts: symbol, label, kind, type, item, tag, targets
        self.property_index = {}      # label hex -> index
        self.members = []             # (property index, optional)
        self.group_rows = []
        self.tags = {}
        self.targets = []
        for group in groups:
            first = len(self.members)
            for record in registers.contents(group):
                for index in self.add_property(record):
                    self.members.append((index, record.get('IsOptional', 'true') == 'true'))
            parent = registers.parent(group)
            if group is root:
                parent_index = -1
            elif parent is not None and id(parent) in self.group_index and \
                    (parent is root or root in registers.ancestors(parent)):
                parent_index = self.group_index[id(parent)]
            else:
                parent_index = self.group_index[id(root)]
            self.group_rows.append({
                'symbol': group['Symbol'], 'key': set_key(group), 'parent': parent_index,
                'members': first, 'count': len(self.members) - first,
                'concrete': group.get('IsConcrete', 'true') == 'true'})
        self.resolve_targets()

    def add_property(self, record):
        """The indices of the properties that a group record stands for: the
        register's label, and the label the classes carry where it differs."""
        label = ul_hex(record['UL'])
        element = self.registers.element_by_ul.get(label)
        if element is None:
            raise ValueError('a group names an element the register lacks: ' + record['UL'])
        labels = []
        if element['Symbol'] in CARRIED_VERSIONS:
            carried = label[:14] + '%02x' % CARRIED_VERSIONS[element['Symbol']] + label[16:]
            labels.append(carried)
        labels.append(label)
        tag = int(record['LocalTag'], 16) if record.get('LocalTag') else 0
        indices = []
        for each in labels:
            if each not in self.property_index:
                kind, value_type, item = property_type(self.registers, element)
                target = reference_target(self.registers, element) if kind.startswith('reference') else None
                self.property_index[each] = len(self.properties)
                self.properties.append({'symbol': element['Symbol'], 'label': ul_bytes(each), 'kind': kind,
                                        'type': value_type, 'item': item, 'tag': 0, 'target': target})
            row = self.properties[self.property_index[each]]
            if tag and each == labels[0]:
                if tag in self.tags and self.tags[tag] != each:
                    raise ValueError('two labels share the static local tag %04x' % tag)
                self.tags[tag] = each
                row['tag'] = tag
            indices.append(self.property_index[each])
        return indices

    def descendants(self, group):
        """The group and every group below it, in table order."""
        result = []
        for index, candidate in enumerate(self.groups):
            if candidate is group or group in self.registers.ancestors(candidate):
                result.append(index)
            elif self.group_rows[index]['parent'] != -1:
                # Groups hung under the root by the table follow it too.
                parent = self.group_rows[index]['parent']
                chain = set()
                while parent != -1 and parent not in chain:
                    chain.add(parent)
                    if self.groups[parent] is group:
                        result.append(index)
                        break
                    parent = self.group_rows[parent]['parent']
        return sorted(set(result))

    def resolve_targets(self):
        cache = {}
        for row in self.properties:
            target = row.pop('target')
            if target is None:
                row['targets'], row['targetCount'] = 0, 0
                continue
            indices = tuple(self.descendants(target))
            if indices not in cache:
                cache[indices] = len(self.targets)
                self.targets.extend(indices)
            row['targets'], row['targetCount'] = cache[indices], len(indices)


# ------------------------------------------------------------------ writing

HEADER_NOTE = '// Written by scripts/generate-standard-dictionary.py from the SMPTE Metadata Registers; do not edit.\n'


def c_identifier(symbol):
    name = re.sub('[^0-9A-Za-z_]', '_', symbol)
    return name if not name[0].isdigit() else '_' + name


def byte_list(values):
    return '{' + ', '.join('0x%02x' % b for b in values) + '}'


def write_if_changed(path, text):
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, 'w') as out:
            out.write(text)
        print('wrote', os.path.relpath(path, ROOT))


def write_table(table):
    groups = table.group_rows
    properties = table.properties
    group_names = {}
    for index, row in enumerate(groups):
        name = c_identifier(row['symbol'])
        while name in group_names:
            name += '_'
        group_names[name] = index
    property_names = {}
    for index, row in enumerate(properties):
        name = c_identifier(row['symbol'])
        if index > 0 and row['symbol'] == properties[index - 1]['symbol']:
            name += '_register'
        while name in property_names:
            name += '_'
        property_names[name] = index

    h = [HEADER_NOTE,
         '#ifndef KAVREL_PROTECTED_METAMETADATA_STANDARDDICTIONARYTABLE_H\n',
         '#define KAVREL_PROTECTED_METAMETADATA_STANDARDDICTIONARYTABLE_H\n\n',
         '// The standard dictionary as constants: set classes with their parents and\n',
         '// their own properties, properties with label, value type, element kind,\n',
         '// static local tag and the classes a reference may name.\n\n',
         '#include <cstddef>\n\n',
         'namespace Kavrel\n{\nnamespace MetaMetadata\n{\nnamespace StandardTable\n{\n\n',
         'enum ElementKind : unsigned char\n{\n    simpleKind,\n    referenceKind,\n    collectionKind,\n',
         '    referenceCollectionKind\n};\n\n',
         'struct PropertyEntry\n{\n    char const* symbol;\n    unsigned char label[16];\n',
         '    unsigned char type;     // Types::Identifiers::Identifier\n',
         '    unsigned char itemType; // of a collection; UNKNOWN otherwise\n',
         '    ElementKind kind;\n    unsigned short localTag; // 0 when none is registered\n',
         '    unsigned short targets; // first entry in referenceTargets\n    unsigned short targetCount;\n};\n\n',
         'struct MemberEntry\n{\n    unsigned short property;\n    bool optional;\n};\n\n',
         'struct GroupEntry\n{\n    char const* symbol;\n    unsigned char key[16];\n',
         '    short parent;           // -1 for the root\n    bool concrete;\n',
         '    unsigned short members; // first entry in groupMembers: the group\'s own properties\n',
         '    unsigned short memberCount;\n};\n\n',
         'std::size_t const propertyCount = %d;\n' % len(properties),
         'std::size_t const groupCount = %d;\n' % len(groups),
         'std::size_t const memberCount = %d;\n' % len(table.members),
         'std::size_t const targetCount = %d;\n\n' % len(table.targets),
         'extern PropertyEntry const properties[propertyCount];\n',
         'extern GroupEntry const groups[groupCount];\n',
         'extern MemberEntry const groupMembers[memberCount];\n',
         '/// Indices into groups.\n',
         'extern unsigned short const referenceTargets[targetCount];\n\n',
         '/// Indices into properties, by register symbol.\nenum class Property : unsigned short\n{\n']
    for name, index in property_names.items():
        h.append('    %s = %d,\n' % (name, index))
    h.append('};\n\n/// Indices into groups, by register symbol.\nenum class Group : unsigned short\n{\n')
    for name, index in group_names.items():
        h.append('    %s = %d,\n' % (name, index))
    h.append('};\n\n} // namespace StandardTable\n} // namespace MetaMetadata\n} // namespace Kavrel\n\n#endif\n')
    write_if_changed(os.path.join(ROOT, 'src/protected/MetaMetadata/StandardDictionaryTable.h'), ''.join(h))

    kinds = {'simple': 'simpleKind', 'reference': 'referenceKind', 'collection': 'collectionKind',
             'referenceCollection': 'referenceCollectionKind'}
    c = [HEADER_NOTE, '#include "MetaMetadata/StandardDictionaryTable.h"\n\n',
         'namespace Kavrel\n{\nnamespace MetaMetadata\n{\nnamespace StandardTable\n{\n\n',
         'PropertyEntry const properties[propertyCount] = {\n']
    for row in properties:
        c.append('    {"%s", %s, %d, %d, %s, 0x%04x, %d, %d},\n' % (
            row['symbol'], byte_list(row['label']), ID[row['type']], ID[row['item']], kinds[row['kind']],
            row['tag'], row['targets'], row['targetCount']))
    c.append('};\n\nGroupEntry const groups[groupCount] = {\n')
    for row in groups:
        c.append('    {"%s", %s, %d, %s, %d, %d},\n' % (
            row['symbol'], byte_list(row['key']), row['parent'], 'true' if row['concrete'] else 'false',
            row['members'], row['count']))
    c.append('};\n\nMemberEntry const groupMembers[memberCount] = {\n')
    for i in range(0, len(table.members), 8):
        c.append('    ' + ' '.join('{%d, %s},' % (p, 'true' if o else 'false') for p, o in table.members[i:i + 8]) + '\n')
    c.append('};\n\nunsigned short const referenceTargets[targetCount] = {\n')
    for i in range(0, len(table.targets), 16):
        c.append('    ' + ' '.join('%d,' % t for t in table.targets[i:i + 16]) + '\n')
    c.append('};\n\n} // namespace StandardTable\n} // namespace MetaMetadata\n} // namespace Kavrel\n')
    write_if_changed(os.path.join(ROOT, 'src/MetaMetadata/StandardDictionaryTable.cpp'), ''.join(c))


# ------------------------------------------------------------------ label constants
#
# The labels writers name, by register symbol, in the order of the header.
# The catalogue function is the symbol without its "MXFGC" or "MXF" prefix,
# its leading capitals lower-cased.
LABEL_CATALOGUES = [
    ('EssenceContainerULs', 'essence-container labels of the common mappings', [
        'MXFGCFrameWrappedBroadcastWaveAudioData', 'MXFGCClipWrappedBroadcastWaveAudioData',
        'MXFGCFrameWrappedAES3AudioData', 'MXFGCClipWrappedAES3AudioData',
        'MXFGCFrameWrappedALawAudio', 'MXFGCClipWrappedALawAudio',
        'MXFGCFrameWrappedMPEGESVideoStream0SID', 'MXFGCClipWrappedMPEGESVideoStream0SID',
        'MXFGCFrameWrappedSMPTED10625x50I50MbpsDefinedTemplate',
        'MXFGCFrameWrappedSMPTED10525x5994I50MbpsDefinedTemplate',
        'MXFGCFrameWrappedSMPTED10625x50I40MbpsDefinedTemplate',
        'MXFGCFrameWrappedSMPTED10525x5994I40MbpsDefinedTemplate',
        'MXFGCFrameWrappedSMPTED10625x50I30MbpsDefinedTemplate',
        'MXFGCFrameWrappedSMPTED10525x5994I30MbpsDefinedTemplate',
        'MXFGCFUFrameWrappedUndefinedInterlacePictureElement', 'MXFGCCnClipWrappedPictureElement',
        'MXFGCP1FrameWrappedPictureElement', 'MXFGCF1FieldWrappedPictureElement',
        'MXFGCAVCByteStreamWithVideoStream0SIDFrameWrapped', 'MXFGCAVCByteStreamWithVideoStream0SIDClipWrapped',
        'MXFGCAVCNALUnitStreamWithVideoStream0SIDFrameWrapped',
        'MXFGCAVCNALUnitStreamWithVideoStream0SIDClipWrapped',
        'MXFGCFrameWrappedVC3Pictures', 'MXFGCClipWrappedVC3Pictures',
        'MXFGCFrameWrappedUncompressedNonStandardVideoLineFormat',
        'MXFGCClipWrappedUncompressedNonStandardVideoLineFormat',
        'MXFGCFrameWrappedUncompressed625x50I720422', 'MXFGCFrameWrappedUncompressed525x5994I720422',
        'MXFGCFrameWrappedUncompressed1080x50I1920422', 'MXFGCFrameWrappedUncompressed1080x5994I1920422',
        'MXFGCFrameWrappedUncompressed1080x25P1920422', 'MXFGCFrameWrappedUncompressed720x50P1280422',
        'MXFGCGenericEssenceMultipleMappings',
    ]),
    ('PictureCodingULs', 'picture coding labels of those mappings', [
        'MPEG2MPMLIFrame', 'MPEG2MPMLLongGOP', 'MPEG2MPHLIFrame', 'MPEG2MPHLLongGOP',
        'MPEG2422PMLIFrame', 'MPEG2422PMLLongGOP', 'MPEG2422PHLIFrame', 'MPEG2422PHLLongGOP',
        'SMPTED1050Mbps625x50I', 'SMPTED1050Mbps525x5994I', 'SMPTED1040Mbps625x50I', 'SMPTED1040Mbps525x5994I',
        'SMPTED1030Mbps625x50I', 'SMPTED1030Mbps525x5994I',
        'JPEG2000DigitalCinemaProfile', 'JPEG2000Amd12KDigitalCinemaProfile', 'JPEG2000Amd14KDigitalCinemaProfile',
        'JPEG2000BroadcastContributionSingleTileProfileLevel1',
        'JPEG2000BroadcastContributionSingleTileProfileLevel2',
        'JPEG2000BroadcastContributionSingleTileProfileLevel3',
        'JPEG2000BroadcastContributionSingleTileProfileLevel4',
        'JPEG2000BroadcastContributionSingleTileProfileLevel5',
        'JPEG2000BroadcastContributionMultiTileReversibleProfileLevel6',
        'JPEG2000BroadcastContributionMultiTileReversibleProfileLevel7',
        'JPEG2000UndefinedDigitalCinemaProfile',
        'H264MPEG4AVCBaselineProfileUnconstrainedCoding', 'H264MPEG4AVCMainProfileUnconstrainedCoding',
        'H264MPEG4AVCHighProfileUnconstrainedCoding', 'H264MPEG4AVCHigh10ProfileUnconstrainedCoding',
        'H264MPEG4AVCHigh422ProfileUnconstrainedCoding', 'H264MPEG4AVCHigh10IntraUnconstrainedCoding',
        'H264MPEG4AVCHigh422IntraProfileUnconstrainedCoding',
        'SMPTEVC3ID1235', 'SMPTEVC3ID1237', 'SMPTEVC3ID1238', 'SMPTEVC3ID1241', 'SMPTEVC3ID1242', 'SMPTEVC3ID1243',
        'SMPTEVC3ID1244', 'SMPTEVC3ID1250', 'SMPTEVC3ID1251', 'SMPTEVC3ID1252', 'SMPTEVC3ID1253', 'SMPTEVC3ID1256',
        'SMPTEVC3ID1258', 'SMPTEVC3ID1259', 'SMPTEVC3ID1260', 'SMPTEVC3ID1270', 'SMPTEVC3ID1271', 'SMPTEVC3ID1272',
        'SMPTEVC3ID1273', 'SMPTEVC3ID1274',
        'UncompressedPictureCodingInterleaved444CbYCr8Bit', 'UncompressedPictureCodingInterleaved422CbYCrY8Bit',
        'UncompressedPictureCodingInterleaved422YCbYCr8Bit', 'UncompressedPictureCodingPlanar422YCbCr8Bit',
        'UncompressedPictureCodingInterleaved422CbYCrY10Bit', 'UncompressedPictureCodingPlanar422CbYCrY10Bit',
        'UncompressedPictureCodingInterleaved422CbYCrY12Bit', 'UncompressedPictureCodingInterleaved422CbYCrY16Bit',
        'UncompressedPictureCodingPlanar420YCbCr8Bit', 'UndefinedUncompressedPictureCoding',
    ]),
    ('SoundCodingULs', 'sound coding labels of those mappings', [
        'SMPTE382MDefaultUncompressedSoundCoding', 'UndefinedSoundCoding', 'AIFFUncompressedCoding',
        'ALawCodedAudioDefault', 'MPEG2Layer1CompressedAudio', 'MPEG2AACCompressedAudio', 'DolbyECompressedAudio',
    ]),
    ('OperationalPatternULs', 'operational patterns', [
        'MXFOP1aSingleItemSinglePackageUniTrackStreamInternal',
        'MXFOP1aSingleItemSinglePackageUniTrackNonStreamInternal',
        'MXFOP1aSingleItemSinglePackageMultiTrackStreamInternal',
        'MXFOP1aSingleItemSinglePackageMultiTrackNonStreamInternal',
        'MXFOP1bSingleItemGangedPackagesMultiTrackStreamInternal',
        'MXFOP1cSingleItemAlternatePackagesMultiTrackStreamInternal',
        'MXFOP2aPlaylistItemsSinglePackageMultiTrackStreamInternalNoProcessing',
        'MXFOP2bPlaylistItemsGangedPackagesMultiTrackStreamInternalNoProcessing',
        'MXFOP2cPlaylistItemsAlternatePackagesMultiTrackStreamInternalNoProcessing',
        'MXFOP3aEditItemsSinglePackageMultiTrackStreamInternalNoProcessing',
        'MXFOP3bEditItemsGangedPackagesMultiTrackStreamInternalNoProcessing',
        'MXFOP3cEditItemsAlternatePackagesMultiTrackStreamInternalNoProcessing',
        'MXFOPAtom1Track1SourceClip', 'MXFOPAtom1TrackNSourceClips', 'MXFOPAtomNTracks1SourceClip',
        'MXFOPAtomNTracksNSourceClips',
    ]),
]


def function_name(symbol):
    for prefix in ('MXFGC', 'MXF'):
        if symbol.startswith(prefix) and len(symbol) > len(prefix) and not symbol[len(prefix)].islower():
            symbol = symbol[len(prefix):]
            break
    run = len(symbol) - len(symbol.lstrip('ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'))
    if 0 < run < len(symbol) and symbol[run].islower() and run > 1:
        run -= 1
    return symbol[:max(run, 1)].lower() + symbol[max(run, 1):]


def write_labels(registers):
    by_symbol = {e['Symbol']: e for e in registers.labels if 'UL' in e}
    header = [HEADER_NOTE.replace('//', '//', 1),
              '#ifndef KAVREL_METADATA_STRUCTURAL_STANDARDLABELS_H\n',
              '#define KAVREL_METADATA_STRUCTURAL_STANDARDLABELS_H\n\n',
              '#include <Kavrel/Export.h>\n#include <Kavrel/Types/UniversalLabel.h>\n\n',
              'namespace Kavrel\n{\nnamespace Metadata\n{\nnamespace Structural\n{\n\n']
    for name, what, symbols in LABEL_CATALOGUES:
        header.append('/// The %s, as the SMPTE label register gives them\n' % what)
        header.append('/// (each function named after its register symbol). Every function returns\n'
                      '/// the same constant object on every call; it never fails or allocates.\n')
        header.append('class KAVREL_API %s\n{\npublic:\n    %s() = delete;\n\n' % (name, name))
        rows = []
        for symbol in symbols:
            if symbol not in by_symbol:
                raise ValueError('the label register has no ' + symbol)
            function = function_name(symbol)
            header.append('    static Types::UniversalLabel const& %s();\n' % function)
            text = '.'.join(ul_hex(by_symbol[symbol]['UL'])[i:i + 2] for i in range(0, 32, 2))
            rows.append('    X(%s, "%s") \\\n' % (function, text))
        header.append('};\n\n')
        macro = 'KAVREL_' + re.sub('([a-z])([A-Z])', r'\1_\2', name).upper()
        source = [HEADER_NOTE, '#include <Kavrel/Metadata/Structural/StandardLabels.h>\n\n',
                  '#include "Metadata/Structural/ConstantCatalogue.h"\n\n',
                  '#define %s(X) \\\n' % macro] + rows
        source[-1] = source[-1].rstrip(' \\\n') + '\n'
        source.append('\nnamespace Kavrel\n{\nnamespace Metadata\n{\nnamespace Structural\n{\n\n')
        source.append('KAVREL_CONSTANT_CATALOGUE(%s, Types::UniversalLabel, 16, %s)\n\n' % (name, macro))
        source.append('} // namespace Structural\n} // namespace Metadata\n} // namespace Kavrel\n')
        write_if_changed(os.path.join(ROOT, 'src/Metadata/Structural/%s.cpp' % name), ''.join(source))
    header.append('} // namespace Structural\n} // namespace Metadata\n} // namespace Kavrel\n\n#endif\n')
    write_if_changed(os.path.join(ROOT, 'include/Kavrel/Metadata/Structural/StandardLabels.h'), ''.join(header))


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, '..', 'shared', 'registers')
    registers = Registers(directory)
    table = Table(registers)
    write_table(table)
    write_labels(registers)


if __name__ == '__main__':
    main()
