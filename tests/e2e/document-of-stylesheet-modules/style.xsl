<?xml version="1.0"?>
<!DOCTYPE xsl:stylesheet [
<!ENTITY two "two">
<!ATTLIST v kind CDATA "word" key ID #IMPLIED>
<!NOTATION png SYSTEM "image/png">
<!ENTITY pic SYSTEM "pic.png" NDATA png>
]>
<!-- document('') and references computed at run time give the module they
     name as it was compiled, with what its DTD gives: entities, default
     attributes, IDs, unparsed entities; in the principal module, an
     included one and an imported one. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:my="urn:my">
<xsl:import href="imported.xsl"/>
<xsl:include href="included.xsl"/>
<xsl:output method="text"/>
<my:data><v key="k1">one</v><v>&two;</v></my:data>
<xsl:variable name="empty" select="''"/>
<xsl:template match="/">
  <xsl:value-of select="concat(count(document('')/*/my:data/v), ' ', document($empty)/*/my:data/v[2], ' ',
      document('', document(''))/*/my:data/v[2]/@kind, ' ', document(concat('inc', 'luded.xsl'))/*/my:data/v, ' ')"/>
  <xsl:for-each select="document('')">
    <xsl:value-of select="concat(id('k1'), ' ', unparsed-entity-uri('pic'), ' ')"/>
  </xsl:for-each>
  <xsl:call-template name="included"/>
  <xsl:call-template name="imported"/>
  <xsl:text>&#10;</xsl:text>
</xsl:template>
</xsl:stylesheet>
