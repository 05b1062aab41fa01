<?xml version="1.0"?>
<!-- A "}" in an attribute value template is doubled or closes an
     expression. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/">
    <out ok="{{a}}" x="a}b"/>
  </xsl:template>
</xsl:stylesheet>
