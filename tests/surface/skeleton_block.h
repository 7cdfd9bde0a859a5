// A skeleton block written row by row by hand for a stamp, and read back.
#pragma once

#include "skeleton_fixtures.h"
#include "support/byte_builder.h"

#include "foundation/version_stream.h"
#include "platform/stream.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tv::test {

struct Section {
    float gu, ch, incl, va;
    float po = 0.4f;
};

// Everything a skeleton block holds, written row by row by hand for a stamp.
struct Block {
    std::string date = "03052024";
    bool surCorne = false, surBordure = false, interpolation = true;
    int32_t modeCalculChute = 0;
    std::array<float, 4> facteurs{1, 1, 1, 1};
    float headPennant = 0, tetiere = -1, guindant = -1, bordure = -1;
    bool ajoute = true;
    float luffTape = 0;
    t_triangle corners = default_corners();
    uint8_t lawTag = 0;
    // Depth and position of the foot and head tilt laws when the laws are cubic.
    struct Tilt {
        float va = 0, po = 0.5f;
    } footTilt, headTilt;
    int32_t sectionCount = -2; // the size of sections unless set
    std::vector<Section> sections;
    float kscz = 0;
    int32_t valueCount = -2; // the size of values unless set
    std::vector<float> values;
    int32_t nameCount = -2; // the size of names unless set
    std::vector<std::string> names;
    std::string mrules;
    bool symetrique = false;
    t_coulRGB couleur{};
    float orientation = 0;
    int32_t methode = 1;

    bool after(const char* d) const { return version_is_after(std::string_view(d), stamp_of(date)); }

    void vect(ByteBuilder& b, t_vect3 v) const { b.single(v[0]).single(v[1]).single(v[2]); }

    // The cubic record: Va, Po, C1, C2, Tav, Tar, then PoTav, PoTar, mode, parametrised flag and
    // the custom points (none) by date.
    void cubic(ByteBuilder& b, float p_va, float p_po) const {
        b.single(p_va).single(p_po).single(0.75f).single(0.75f).single(1.2f).single(1.2f);
        if (after("11102004"))
            b.single(1).single(1).i32(0);
        if (after("02092009"))
            b.boolean(false);
        if (after("19012017"))
            b.i32(0).i32(-1);
    }

    ByteBuilder bytes() const {
        ByteBuilder b;
        if (after("25032010"))
            b.boolean(surCorne);
        if (after("05062012"))
            b.boolean(surBordure);
        if (after("09052010"))
            b.boolean(interpolation);
        if (after("29052017"))
            b.i32(modeCalculChute);
        if (after("13102020"))
            for (float f : facteurs)
                b.single(f);
        if (after("22122020"))
            b.single(headPennant).single(tetiere);
        if (after("23122020"))
            b.single(guindant);
        if (after("10022020"))
            b.single(bordure);
        if (after("23062010"))
            b.boolean(ajoute);
        if (after("23072020"))
            b.single(luffTape);
        vect(b, corners.ecoute);
        vect(b, corners.corne);
        vect(b, corners.drisse);
        vect(b, corners.amure);
        // Eight flat laws: parabolic (Va, Po, then CourbeParametree) or, with tag 1, cubic with
        // the depth and position given for the foot and head tilt laws.
        for (int i = 0; i < 8; ++i) {
            const bool deversBordure = i == 7;
            const bool deversCorne = i == 3;
            const float va = deversBordure ? footTilt.va : deversCorne ? headTilt.va : 0.0f;
            const float po = deversBordure ? footTilt.po : deversCorne ? headTilt.po : 0.5f;
            b.u8(lawTag);
            if (lawTag == 1)
                cubic(b, va, po);
            else {
                b.single(0).single(0.5f);
                if (after("02092009"))
                    b.boolean(false);
            }
        }
        b.i32(sectionCount == -2 ? static_cast<int32_t>(sections.size()) : sectionCount);
        for (const Section& s : sections) {
            b.single(s.gu);
            if (after("19012003"))
                b.single(s.ch);
            if (after("24012011"))
                b.single(s.incl);
            b.u8(1);
            cubic(b, s.va, s.po);
        }
        b.single(kscz);
        b.i32(valueCount == -2 ? static_cast<int32_t>(values.size()) : valueCount);
        for (float v : values)
            b.single(v);
        if (after("21092003")) {
            b.i32(nameCount == -2 ? static_cast<int32_t>(names.size()) : nameCount);
            for (const std::string& n : names)
                b.short_string(n);
        }
        if (after("07072003"))
            b.short_string(mrules);
        if (after("07012004"))
            b.boolean(symetrique);
        if (after("29012007"))
            b.u8(couleur.R).u8(couleur.G).u8(couleur.B);
        if (after("13032016"))
            b.single(orientation);
        if (after("31082014"))
            b.i32(methode);
        else if (after("23062013"))
            b.u8(static_cast<uint8_t>(methode));
        return b;
    }

    std::unique_ptr<t_skeleton> read(ISailContext* p_sail = nullptr) const {
        auto s = bytes().stream();
        auto sk = t_skeleton::loadfromStream(p_sail, *s, stamp_of(date));
        EXPECT_EQ(s->GetPosition(), s->GetSize()) << date;
        return sk;
    }
};

} // namespace tv::test
