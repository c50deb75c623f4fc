#!/usr/bin/env python3
"""Checks a package for a learning platform against the SCORM 1.2 content
packaging rules the platforms apply, and unpacks it for the test platform:

    check_package.py PACKAGE.zip [FOLDER]

Prints one JSON object: the problems found (none for a good package), the
title, the launch address, the files listed and the mastery score. The zip
is read by Python's own zipfile (every entry's CRC checked)."""
import json
import re
import sys
import urllib.parse
import xml.etree.ElementTree as ET
import zipfile

CP = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
ADLCP = "{http://www.adlnet.org/xsd/adlcp_rootv1p2}"

problems = []
package = zipfile.ZipFile(sys.argv[1])
bad = package.testzip()
if bad:
    problems.append("bad CRC: " + bad)
names = package.namelist()
if "imsmanifest.xml" not in names:
    print(json.dumps({"problems": ["no imsmanifest.xml at the root"]}))
    sys.exit(0)
root = ET.fromstring(package.read("imsmanifest.xml"))
if root.tag != CP + "manifest":
    problems.append("the root is " + root.tag)
schema = root.findtext(CP + "metadata/" + CP + "schema")
version = root.findtext(CP + "metadata/" + CP + "schemaversion")
if (schema, version) != ("ADL SCORM", "1.2"):
    problems.append("schema %r %r, not ADL SCORM 1.2" % (schema, version))
organizations = root.find(CP + "organizations")
orgs = organizations.findall(CP + "organization") if organizations is not None else []
if len(orgs) != 1:
    problems.append("%d organizations" % len(orgs))
elif organizations.get("default") != orgs[0].get("identifier"):
    problems.append("the default organization is not the organization")
items = orgs[0].findall(CP + "item") if orgs else []
if len(items) != 1:
    problems.append("%d items" % len(items))
resources = root.findall(CP + "resources/" + CP + "resource")
if len(resources) != 1:
    problems.append("%d resources" % len(resources))
result = {"problems": problems}
if items and resources:
    item, resource = items[0], resources[0]
    if item.get("identifierref") != resource.get("identifier"):
        problems.append("the item does not name the resource")
    if resource.get("type") != "webcontent":
        problems.append("resource type " + str(resource.get("type")))
    if resource.get(ADLCP + "scormtype") != "sco":
        problems.append("adlcp:scormtype " + str(resource.get(ADLCP + "scormtype")))
    hrefs = [f.get("href") or "" for f in resource.findall(CP + "file")]
    launch = resource.get("href") or ""
    # An href is a URI reference: a space, a "#" or a letter outside ASCII
    # in a file's name is percent-encoded (the launch keeps its "?" query).
    for href in hrefs + [launch.split("?")[0]]:
        if not re.fullmatch(r"[A-Za-z0-9\-._~!$&'()*+,;=:@/]*(%[0-9A-Fa-f]{2}[A-Za-z0-9\-._~!$&'()*+,;=:@/]*)*", href):
            problems.append("href not URL-encoded: " + href)
    if "#" in launch or " " in launch:
        problems.append("launch address not URL-encoded: " + launch)
    listed = [urllib.parse.unquote(h) for h in hrefs]
    launch_file = urllib.parse.unquote(launch.split("?")[0])
    if launch_file not in listed:
        problems.append("the launch file " + launch_file + " is not listed")
    for name in listed:
        if name not in names:
            problems.append("listed, not in the zip: " + name)
    for name in names:
        if name != "imsmanifest.xml" and name not in listed:
            problems.append("in the zip, not listed: " + name)
    result.update({
        "title": item.findtext(CP + "title"),
        "organization": orgs[0].findtext(CP + "title"),
        "launch": launch,
        "files": listed,
        "mastery": item.findtext(ADLCP + "masteryscore"),
    })
if len(sys.argv) > 2:
    package.extractall(sys.argv[2])
print(json.dumps(result, ensure_ascii=False))
