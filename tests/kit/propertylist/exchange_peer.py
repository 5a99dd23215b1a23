"""An independent reader and writer of the property list's JSON and XML forms.

  json-read COMPACT INDENTED  prints what Python's json makes of both texts
  json-write                  prints a document written the way another program would
  xml-read FILE               prints the element names, attributes and texts ElementTree reads
  xml-write                   prints an XML document written with ElementTree
"""
import json
import sys
import xml.etree.ElementTree as ET


def kind(value):
    return type(value).__name__


def json_read(compact_path, indented_path):
    with open(compact_path, encoding="utf-8") as f:
        compact = json.load(f)
    with open(indented_path, encoding="utf-8") as f:
        indented = json.load(f)
    headers = []
    for header in compact:
        children = []
        items = header["items"]
        for child in (items if isinstance(items, list) else []):
            entry = {key: kind(value) for key, value in child.items()}
            entry["name"] = child["text"]
            entry["value_text"] = str(child["value"])
            if "values" in child:
                entry["values_kind"] = kind(child["values"])
            children.append(entry)
        headers.append({"text": header["text"], "visible": kind(header["visible"]),
                        "items": kind(items), "children": children})
    print(json.dumps({"equal": compact == indented, "headers": headers}))


def json_write():
    # Keys in another order, members this program does not know, numeric and null tags, plain
    # strings among the list entries, numbers where text is written.
    document = [
        {"extra": {"nested": [1, 2]}, "items": [
            {"value": "plain", "type": 1, "text": "Name", "tag": 7, "unknown": True},
            {"tag": None, "text": "Null Tag", "visible": False, "readonly": True},
            {"text": "Count", "type": 7, "value": 9007199254740993, "tag": 1.5},
            {"text": "Flag", "type": 6, "value": "True", "tag": False},
            {"text": "Pick", "type": 8, "value": "B", "selListTag": "b",
             "values": ["A", {"tag": 2, "text": "B"}, {"text": "C"}]},
            {"text": "Colour", "type": 3, "value": "#00ff00"},
            {"text": "When", "type": 15, "value": "2024-02-29 12:34:56"},
        ], "visible": True, "text": "From Python"},
        {"text": "Second", "visible": False, "items": {}},
    ]
    print(json.dumps(document, indent=2, sort_keys=False))


def xml_read(path):
    root = ET.parse(path).getroot()
    headers = []
    for header in root:
        children = [{"tag": c.tag, "attrib": c.attrib, "text": c.text or ""} for c in header]
        headers.append({"tag": header.tag, "attrib": header.attrib, "children": children})
    print(json.dumps({"root": root.tag, "headers": headers}))


def xml_write():
    root = ET.Element("PropertyList")
    root.append(ET.Comment(" written by ElementTree "))
    header = ET.SubElement(root, "Connection_Info", {"Visible": "True"})
    ET.SubElement(header, "Network_Name", {"Type": "1", "Tag": "n", "Visible": "True"}).text = "Home & Away"
    header.append(ET.Comment(" between children "))
    ET.SubElement(header, "Port", {"Visible": "1", "Type": "7"}).text = "12000"
    ET.SubElement(header, "Pick", {"Type": "8", "Visible": "yes", "ListItems": "Red|1,Green|2"}).text = "Green"
    ET.SubElement(header, "Blank", {"Type": "1", "Visible": "T"}).text = "   "
    ET.SubElement(header, "When", {"Type": "15", "Visible": "True"}).text = "86400"
    ET.SubElement(root, "Hidden", {"Visible": "False"})
    ET.indent(root)
    sys.stdout.write(ET.tostring(root, encoding="unicode"))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "json-read":
        json_read(sys.argv[2], sys.argv[3])
    elif command == "json-write":
        json_write()
    elif command == "xml-read":
        xml_read(sys.argv[2])
    elif command == "xml-write":
        xml_write()
    else:
        sys.exit("unknown command " + command)
