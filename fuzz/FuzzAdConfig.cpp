// FuzzAdConfig.cpp -- fuzz target: the remote ad configuration document read into ServerDataAds
// and applied to MonetizationData, as the component does after its download.
//
// Properties: never a crash, hang or leak; a document that cannot be read changes nothing; a
// read one sets every field of the record as its key's mapping says (checked against the
// record's reflection, not the component's table), ExitPanelBB sets nothing, and the record
// read from the document writes back to a document that reads to the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/core/TypeInfo.h"
#include "platform/prefs/JsonRecord.h"
#include "services/MonetizationData.h"
#include "services/ServerIntegrationManager.h"

namespace {

using SIM = ServerIntegrationManager;
using Doc = SIM::ServerDataAds;

// Values no mapping produces for every field at once, so a partial write shows.
MonetizationData Stored() {
    MonetizationData d;
    d.isTesting = true;
    for (const ph::FieldInfo* f : ph::RecordOf<MonetizationData>().AllFields()) {
        void* at = f->address(&d);
        if (f->type->kind == ph::Kind::Bool)
            *static_cast<bool*>(at) = true;
        else
            *static_cast<int32_t*>(at) = 7;
    }
    return d;
}

std::string Text(const MonetizationData& d) {
    return ph::RecordToJson(d);
}

// The record field a document key sets; empty for a key that sets nothing.
std::string FieldOfKey(const std::string& key) {
    if (key == "MainMenuInterstitial") return "MenuButtonInterstitial";
    if (key == "Rewarded") return "RewardedVideo";
    if (key == "ExitPanelBB") return "";
    return key;
}

// Expected value of one field from its text: banners "Unity" 0 else 1; other priorities
// Unity/High/Med/Low 0..3 else 1; switches exactly "true".
void CheckField(const ph::FieldInfo& field, const MonetizationData& d,
                const std::optional<std::string>& text) {
    const void* at = field.address(const_cast<MonetizationData*>(&d));
    if (field.type->kind == ph::Kind::Bool) {
        fuzz::Check(*static_cast<const bool*>(at) == (text && *text == "true"),
                    "a switch is on exactly for \"true\"");
        return;
    }
    int32_t code = *static_cast<const int32_t*>(at);
    if (field.name.find("Banner") != std::string::npos) {
        fuzz::Check(code == (text && *text == "Unity" ? 0 : 1),
                    "a banner source maps as it should");
        return;
    }
    int32_t want = 1;
    if (text) {
        const char* names[] = {"Unity", "High", "Med", "Low"};
        for (int32_t i = 0; i < 4; ++i)
            if (*text == names[i]) want = i;
    }
    fuzz::Check(code == want, "an ad source maps as it should");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = (fuzz::QuietLog(), true);
    (void)init;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    MonetizationData record = Stored();
    std::optional<Doc> doc = SIM::_read_serialized_json_data<Doc>(text);
    if (!doc) {
        fuzz::Check(Text(record) == Text(Stored()), "an unreadable document changes nothing");
        return 0;
    }
    SIM::Apply(*doc, record);

    const ph::RecordInfo& docInfo = ph::RecordOf<Doc>();
    const ph::RecordInfo& recordInfo = ph::RecordOf<MonetizationData>();
    size_t applied = 0;
    for (const ph::FieldInfo* key : docInfo.AllFields()) {
        std::string fieldName = FieldOfKey(key->name);
        if (fieldName.empty()) continue;
        const ph::FieldInfo* field = recordInfo.FindField(fieldName);
        fuzz::Check(field != nullptr, "every applied key names a record field");
        const auto& value = *static_cast<const std::optional<std::string>*>(key->address(&*doc));
        CheckField(*field, record, value);
        ++applied;
    }
    fuzz::Check(applied == recordInfo.AllFields().size(), "every record field is set by one key");

    // ExitPanelBB is read but sets nothing.
    Doc other = *doc;
    other.ExitPanelBB = doc->ExitPanelBB ? std::nullopt : std::optional<std::string>("true");
    MonetizationData otherRecord = Stored();
    SIM::Apply(other, otherRecord);
    fuzz::Check(Text(otherRecord) == Text(record), "ExitPanelBB changes nothing");

    // The record read from the document writes back to a document that reads the same.
    std::string written = ph::RecordToJson(*doc);
    std::optional<Doc> back = SIM::_read_serialized_json_data<Doc>(written);
    fuzz::Check(back.has_value(), "a written document reads");
    fuzz::Check(ph::RecordToJson(*back) == written, "a written document reads to the same record");
    return 0;
}
