#!/usr/bin/env python3
"""Fills tests/fuzz/corpus/: the repo's own small data files (the game's assets and the loader's test
fixtures, good and bad) and scenarios, plus a few small store files of each shape the stores meet
(a fresh store, typed entries, odd entries, other schemas). Run it again after the assets change;
the files it writes are committed."""

import pathlib
import shutil
import sqlite3
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests" / "fuzz" / "corpus"
LARGEST = 10 * 1024  # bytes; larger files slow every run without adding much


def copy_small(sources, target):
    target.mkdir(parents=True, exist_ok=True)
    for source in sources:
        if source.stat().st_size <= LARGEST:
            name = "-".join(source.relative_to(ROOT).parts)
            shutil.copyfile(source, target / name)


def float_bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def store(path, statements, version=1, wal=False):
    path.unlink(missing_ok=True)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")
    db.executescript(statements)
    db.execute(f"PRAGMA user_version = {version}")
    db.commit()
    db.execute("VACUUM")
    if wal:
        # As the game leaves its files: the header marks write-ahead logging.
        db.execute("PRAGMA journal_mode = WAL")
    db.close()


SCHEMA = "CREATE TABLE entries (key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"


def make_stores(target):
    target.mkdir(parents=True, exist_ok=True)
    store(target / "empty-store.db", SCHEMA)
    store(target / "typed-entries.db", SCHEMA + f"""
        INSERT INTO entries VALUES ('CurrentLevelKey', 'int', 3);
        INSERT INTO entries VALUES ('SaveItemKeyBoolMusic', 'bool', 1);
        INSERT INTO entries VALUES ('SaveItemKeyFloatVolume', 'float', {float_bits(0.625)});
        INSERT INTO entries VALUES ('StarsLevel 1', 'int', -2147483648);
        INSERT INTO entries VALUES ('', 'int', 0);""")
    store(target / "wal-mode.db", SCHEMA + "INSERT INTO entries VALUES ('CurrentLevelKey', 'int', 7);", wal=True)
    store(target / "odd-entries.db", SCHEMA + """
        INSERT INTO entries VALUES ('big', 'int', 9999999999);
        INSERT INTO entries VALUES ('odd', 'text', 1);
        INSERT INTO entries VALUES ('real', 'float', 1.5);
        INSERT INTO entries VALUES ('x', 'bool', 2);""")
    store(target / "newer-version.db", SCHEMA + "INSERT INTO entries VALUES ('x', 'int', 1);", version=2)
    store(target / "other-tables.db", "CREATE TABLE scores (name TEXT, points INTEGER);", version=0)
    store(target / "version-without-table.db", "", version=1)
    (target / "empty-file.db").write_bytes(b"")
    (target / "text-file.db").write_bytes(b"x = 1\nnot a database\n")


def flat_store(entries, version=1):
    """A flat store file: "KSTR", version, count, entries (key, type byte, value bits), CRC-32."""
    body = b"KSTR" + struct.pack("<II", version, len(entries))
    for key, kind, bits in entries:
        raw = key.encode()
        body += struct.pack("<I", len(raw)) + raw + struct.pack("<BI", kind, bits)
    return body + struct.pack("<I", zlib.crc32(body))


def make_flat_stores(target):
    target.mkdir(parents=True, exist_ok=True)
    (target / "empty-store.db").write_bytes(flat_store([]))
    (target / "typed-entries.db").write_bytes(flat_store([
        ("CurrentLevelKey", 0, 3), ("SaveItemKeyBoolMusic", 1, 1),
        ("SaveItemKeyFloatVolume", 2, float_bits(0.625)), ("StarsLevel 1", 0, 0x80000000), ("", 0, 0)]))
    (target / "unknown-type.db").write_bytes(flat_store([("odd", 7, 1), ("x", 1, 2)]))
    (target / "newer-version.db").write_bytes(flat_store([("x", 0, 1)], version=2))
    (target / "bad-checksum.db").write_bytes(flat_store([("x", 0, 1)])[:-1] + b"\0")
    (target / "empty-file.db").write_bytes(b"")


def main():
    assets = ROOT / "assets"
    fixtures = ROOT / "tests" / "data" / "scenes"
    copy_small(sorted(assets.rglob("*.json")) + sorted(fixtures.rglob("*.json")), CORPUS / "fuzz_asset_files")
    copy_small(sorted((ROOT / "tests" / "app" / "scenarios").glob("*.jsonl")), CORPUS / "fuzz_scenario")
    make_stores(CORPUS / "fuzz_stores")
    make_flat_stores(CORPUS / "fuzz_flat_store")


if __name__ == "__main__":
    main()
