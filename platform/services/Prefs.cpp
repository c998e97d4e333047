/*
 * Keeps the preferences as one JSON object in memory and rewrites the whole file after a change.
 * Getters and setters call EnsureOpen first, so the default file is opened on first use unless
 * Open was called before. Setters go through Put, and getters answer from memory, falling back
 * when the key is missing or holds another type.
 */
#include "platform/services/Prefs.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

#include <mutex>

namespace engine::Prefs {
namespace fs = std::filesystem;

namespace {

struct Store {
    fs::path file;
    nlohmann::json values = nlohmann::json::object();
    bool open = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

void Save() {
    Store& s = TheStore();
    // A failed write is only logged: the value stays in memory, and the next successful Save
    // writes it along with the rest.
    if (!Files::WriteAtomic(s.file, s.values.dump(1))) Log::Errorf("preferences not saved to {}", s.file.string());
}

void KeepAside(const fs::path& file) {
    fs::path aside = file.string() + ".corrupt";
    // Earlier damaged files are kept: with prefs.json.corrupt taken, the next name tried is
    // prefs.json.corrupt1.
    for (int i = 1; fs::exists(aside); ++i) aside = file.string() + ".corrupt" + std::to_string(i);
    std::error_code ec;
    fs::rename(file, aside, ec);
    Log::Warningf("preferences file {} is damaged; kept as {} and starting empty", file.string(), aside.string());
}

}  // namespace

void Open(const fs::path& file) {
    Store& s = TheStore();
    s.file = file;
    s.values = nlohmann::json::object();
    // Marked open before anything is read, so each early return below leaves a usable empty store
    // and EnsureOpen does not open it again.
    s.open = true;
    std::error_code ec;
    // A write cut off by a kill leaves its temp file; the real file is whole.
    if (fs::remove(file.string() + ".tmp", ec)) Log::Warningf("removed the unfinished write {}.tmp", file.string());
    if (!fs::exists(file, ec)) return;
    auto text = Files::ReadFile(file);
    auto parsed = text ? json::Parse(*text) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        // Moved away because the next Save would write over it.
        KeepAside(file);
        return;
    }
    s.values = std::move(*parsed);
}

void EnsureOpen() {
    if (!TheStore().open) Open(Files::DataDir() / "prefs.json");
}

int GetInt(const std::string& key, int fallback) {
    EnsureOpen();
    auto& v = TheStore().values;
    auto it = v.find(key);
    int out = fallback;
    // A number past the int range gives the default rather than a wrapped value.
    return it != v.end() && json::ReadWhole(*it, out) ? out : fallback;
}

float GetFloat(const std::string& key, float fallback) {
    EnsureOpen();
    auto& v = TheStore().values;
    auto it = v.find(key);
    // A whole number stored by SetInt gives the fallback here; a float such as 2.0 is written as
    // 2.0 and so is still a float after reloading.
    return it != v.end() && it->is_number_float() ? it->get<float>() : fallback;
}

std::string GetString(const std::string& key, const std::string& fallback) {
    EnsureOpen();
    auto& v = TheStore().values;
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Has(const std::string& key) {
    EnsureOpen();
    return TheStore().values.contains(key);
}

namespace {

// An unchanged value is not written again: each write is two fsyncs.
void Put(const std::string& key, nlohmann::json value) {
    EnsureOpen();
    nlohmann::json& values = TheStore().values;
    if (const auto it = values.find(key); it != values.end() && *it == value) return;
    values[key] = std::move(value);
    Save();
}

}  // namespace

void SetInt(const std::string& key, int value) { Put(key, value); }

void SetFloat(const std::string& key, float value) { Put(key, static_cast<double>(value)); }

void SetString(const std::string& key, const std::string& value) { Put(key, value); }

void Delete(const std::string& key) {
    EnsureOpen();
    // erase returns 0 for an unknown key, and then no write is needed.
    if (TheStore().values.erase(key) > 0) Save();
}

void DeleteAll() {
    EnsureOpen();
    TheStore().values = nlohmann::json::object();
    Save();
}

}  // namespace engine::Prefs
