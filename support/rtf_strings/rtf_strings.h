// The fixed RTF text of the styled and plain RTF exports: the document head, the tail and the
// paragraph style strings. Every style string opens one RTF group that the writer closes.
//
// What the writers rely on: the head holds the creation-time placeholder and the section's
// "cols2", defines font 6, colour 3 (link text) and the character style 24 (the italic
// cross-reference tag), and leaves one paragraph open; the tail ends that paragraph and closes
// the document. Everything else (fonts, page set-up, indents) is ours to choose.
#pragma once

namespace rtf_strings {

// Two columns of 4320 twips with a 720-twip gutter on US Letter with one-inch margins.
inline constexpr const char* rtf_top =
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff6\\deflang1033\n"
    "{\\fonttbl"
    "{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}"
    "{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}"
    "{\\f2\\fmodern\\fcharset0\\fprq1 Courier New;}"
    "{\\f3\\froman\\fcharset2\\fprq2 Symbol;}"
    "{\\f4\\fswiss\\fcharset0\\fprq2 Helvetica;}"
    "{\\f5\\froman\\fcharset0\\fprq2 Georgia;}"
    "{\\f6\\froman\\fcharset0\\fprq2 Times New Roman;}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red128\\green128\\blue128;\\red0\\green0\\blue255;}\n"
    "{\\stylesheet\n"
    "{\\ql \\li0\\ri0\\widctlpar\\f6\\fs20 \\snext0 Normal;}\n"
    "{\\*\\cs10 \\additive Default Paragraph Font;}\n"
    "{\\s21\\ql \\fi-360\\li360\\ri0\\sb0\\sa0\\widctlpar\\f6\\fs20 \\sbasedon0 \\snext21 index 1;}\n"
    "{\\s22\\ql \\fi-360\\li720\\ri0\\sb0\\sa0\\widctlpar\\f6\\fs20 \\sbasedon0 \\snext22 index 2;}\n"
    "{\\s23\\ql \\fi-360\\li1080\\ri0\\sb0\\sa0\\widctlpar\\f6\\fs20 \\sbasedon0 \\snext23 index 3;}\n"
    "{\\*\\cs24 \\additive \\i\\f6\\fs20 \\sbasedon10 index see;}\n"
    "{\\s26\\ql \\li0\\ri0\\sb240\\sa120\\keepn\\widctlpar\\b\\f6\\fs24 \\sbasedon0 \\snext21 index heading;}}\n"
    "{\\info{\\title Index}{\\author Lexmora}{\\creatim\\yr2022\\mo4\\dy26\\hr16\\min38}}\n"
    "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440\\widowctrl\n"
    "\\sectd\\sbknone\\cols2\\colsx720\n"
    "\\pard\\plain ";

inline constexpr const char* rtf_bottom = "\n\\par }\n";

// Main heading without and with subentries ("k" keeps it with the next paragraph).
inline constexpr const char* s21 =
    "{\\s21\\ql \\fi-360\\li360\\ri0\\sb0\\sa0\\widctlpar\\f6\\fs20 ";
inline constexpr const char* s21k =
    "{\\s21\\ql \\fi-360\\li360\\ri0\\sb0\\sa0\\keepn\\widctlpar\\f6\\fs20 ";
// Subheading, and the see-also paragraph of a main heading with subentries.
inline constexpr const char* s22 =
    "{\\s22\\ql \\fi-360\\li720\\ri0\\sb0\\sa0\\widctlpar\\f6\\fs20 ";
inline constexpr const char* s22k =
    "{\\s22\\ql \\fi-360\\li720\\ri0\\sb0\\sa0\\keepn\\widctlpar\\f6\\fs20 ";
// Sub-subheading, and the see-also paragraph of a subheading with subentries.
inline constexpr const char* s23 =
    "{\\s23\\ql \\fi-360\\li1080\\ri0\\sb0\\sa0\\widctlpar\\f6\\fs20 ";
// Letter heading.
inline constexpr const char* s26 =
    "{\\s26\\ql \\li0\\ri0\\sb240\\sa120\\keepn\\widctlpar\\b\\f6\\fs24 ";

// The dot-leader forms: a right tab stop at the column's edge, reached by the separator's "\tab ".
inline constexpr const char* s21t =
    "{\\s21\\ql \\fi-360\\li360\\ri0\\sb0\\sa0\\widctlpar\\tqr\\tldot\\tx4320\\f6\\fs20 ";
inline constexpr const char* s21kt =
    "{\\s21\\ql \\fi-360\\li360\\ri0\\sb0\\sa0\\keepn\\widctlpar\\tqr\\tldot\\tx4320\\f6\\fs20 ";
inline constexpr const char* s22t =
    "{\\s22\\ql \\fi-360\\li720\\ri0\\sb0\\sa0\\widctlpar\\tqr\\tldot\\tx4320\\f6\\fs20 ";
inline constexpr const char* s22kt =
    "{\\s22\\ql \\fi-360\\li720\\ri0\\sb0\\sa0\\keepn\\widctlpar\\tqr\\tldot\\tx4320\\f6\\fs20 ";
inline constexpr const char* s23t =
    "{\\s23\\ql \\fi-360\\li1080\\ri0\\sb0\\sa0\\widctlpar\\tqr\\tldot\\tx4320\\f6\\fs20 ";

}  // namespace rtf_strings
