// The settings file: its text in any of its encodings, read into the store, every value of every
// key read back, and the store written again.
#include "fuzz_support.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "settings/ini_store.h"

namespace {

// Loads the input from a scratch file into the store, walks its keys from the root and saves it
// again; a tv::Exception on the way just ends that input. The walk can leave a key open, so the
// caller closes it before saving. The seeds are files saved by the store itself, one begun from an
// empty file and one from a small UTF-8 document loaded first.
tv::fuzz::Bytes saved(bool p_utf8) {
    const std::string file = tv::fuzz::scratch_file(
        p_utf8 ? tv::fuzz::bytes_of("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Settings/>")
               : tv::fuzz::Bytes{});
    tv::t_LmvXMLIniFile store(file);
    if (p_utf8)
        store.LoadData();
    store.WriteString("Software\\zqh\\Tarv2KViewer\\Misc\\SailIdentSeparator", "Value", "\xC3\xA9t\xC3\xA9");
    store.WriteInteger("Software\\zqh\\Tarv2KViewer\\Misc\\Undo", "Level", 10);
    store.WriteBool("Software\\zqh\\Tarv2KViewer\\Misc\\Undo", "Active", true);
    store.SaveData();
    const std::vector<uint8_t> saved = tv::read_file_bytes(file);
    return {saved.begin(), saved.end()};
}

void read_all(tv::t_LmvXMLIniFile& p_store, const std::string& p_key, int p_depth) {
    // The root is depth 0, so keys are read down to depth 8 and the recursion stays bounded on
    // deeply nested input.
    if (p_depth > 8 || !p_store.OpenKey(p_key, false))
        return;
    tv::TStringList values;
    p_store.GetValueNames(values);
    tv::TStringList keys;
    p_store.GetKeyNames(keys);
    for (int i = 0; i < values.GetCount(); ++i) {
        p_store.ReadString(p_key, values[i], "");
        p_store.ReadInteger(p_key, values[i], 0);
        p_store.ReadBool(p_key, values[i], false);
    }
    for (int i = 0; i < keys.GetCount(); ++i) {
        // Closes p_key on the first pass and whatever the previous child left open on later ones.
        // Children are opened by full path, such as Software\zqh, not relative to the parent.
        p_store.CloseKey();
        read_all(p_store, p_key.empty() ? keys[i] : p_key + "\\" + keys[i], p_depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::set_up(argc, argv, {saved(false), saved(true)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::t_LmvXMLIniFile store(tv::fuzz::scratch_file(tv::fuzz::Bytes(data, data + size)));
    try {
        store.LoadData();
        read_all(store, "", 0);
        store.CloseKey();
        store.SaveData();
    } catch (const tv::Exception&) {
    }
    return 0;
}
