#!/usr/bin/env python3
"""Fills the translations of the catalogues from the per-language tables.

The English catalogues hold the English words of every message: the source
text itself, or the English text for a key (a status tip such as
"NAVIGATOR_HINT") taken from tables/en.py or kept from the catalogue.
Each other language's table (tables/<code>.py, a dict T) is looked up, in
this order, by "context|source|comment", "context|source", the source and
the English words; a message no table covers stays unfinished and is
listed, which the build's check then refuses.
"""
import importlib.util
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True

LANGUAGES = ["en", "de", "fr", "es", "it", "pt", "jp", "ru", "cn"]
CATALOGUES = ["tavrolib", "brisel"]


def load_table(folder, code):
    path = os.path.join(folder, "tables", code + ".py")
    sys.path.insert(0, os.path.join(folder, "tables"))
    spec = importlib.util.spec_from_file_location("table_" + code, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.T


def looks_like_key(source):
    return bool(re.search(r"_HINT|TEXT|^[A-Z]?[a-z]+[A-Z]\w*$", source)) and source not in ("TonePaletteClass",)


def messages(root):
    for context in root.iter("context"):
        name = context.find("name").text
        for message in context.iter("message"):
            comment = message.find("comment")
            yield name, message, message.find("source").text or "", comment.text if comment is not None else ""


def candidates(context, source, comment, english):
    keys = []
    if comment:
        keys.append("%s|%s|%s" % (context, source, comment))
    keys += ["%s|%s" % (context, source), source]
    if english is not None:
        keys.append(english)
    return keys


def set_translation(message, text):
    translation = message.find("translation")
    translation.text = text
    translation.attrib.pop("type", None)


def write(tree, path):
    body = ET.tostring(tree.getroot(), encoding="unicode")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n")


def main(folder):
    tables = {code: load_table(folder, code) for code in LANGUAGES}
    missing = []
    # English words kept in either catalogue: a message that moves between
    # them (or lives in both) keeps its words.
    kept_english = {}
    for catalogue in CATALOGUES:
        tree = ET.parse(os.path.join(folder, "%s_en.ts" % catalogue))
        for context, message, source, comment in messages(tree.getroot()):
            translation = message.find("translation")
            if translation.get("type") != "unfinished" and translation.text:
                kept_english.setdefault((context, source, comment), translation.text)
    for catalogue in CATALOGUES:
        english = {}
        en_path = os.path.join(folder, "%s_en.ts" % catalogue)
        en_tree = ET.parse(en_path)
        for context, message, source, comment in messages(en_tree.getroot()):
            translation = message.find("translation")
            kept = translation.text if translation.get("type") != "unfinished" else None
            kept = kept or kept_english.get((context, source, comment))
            text = None
            for key in candidates(context, source, comment, None):
                if key in tables["en"]:
                    text = tables["en"][key]
                    break
            if text is None:
                text = kept or (None if looks_like_key(source) else source)
            if not text:
                missing.append(("en", catalogue, context, source))
                continue
            set_translation(message, text)
            english[(context, source, comment)] = text
        write(en_tree, en_path)
        for code in LANGUAGES[1:]:
            path = os.path.join(folder, "%s_%s.ts" % (catalogue, code))
            tree = ET.parse(path)
            for context, message, source, comment in messages(tree.getroot()):
                text = None
                for key in candidates(context, source, comment, english.get((context, source, comment))):
                    if key in tables[code]:
                        text = tables[code][key]
                        break
                if text:
                    set_translation(message, text)
                else:
                    message.find("translation").set("type", "unfinished")
                    missing.append((code, catalogue, context, source))
            write(tree, path)
    for code, catalogue, context, source in missing:
        print("untranslated: %s %s %s %r" % (code, catalogue, context, source))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))))
