<?xml version="1.0"?>
<!-- Lookups in a table of localised strings, by attribute values fixed for
     each lookup: strings, a result tree fragment, a number and a node set;
     every element asks again, so the table's entries are found from the
     same parents many times over. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:l="urn:l10n" xmlns:d="urn:data">
  <xsl:output method="text"/>
  <xsl:variable name="data" select="document('strings.xml')/l:set"/>
  <xsl:template match="/">
    <xsl:for-each select="doc/*">
      <xsl:variable name="name" select="local-name()"/>
      <xsl:variable name="lang"><xsl:value-of select="@lang"/></xsl:variable>
      <xsl:value-of select="concat(position(), ' ', $name, '/', $lang, ': ')"/>
      <xsl:value-of select="($data/l:locale[@lang = $lang]/d:title[@element = $name])[last()]"/>
      <xsl:text> | </xsl:text>
      <xsl:value-of select="count($data/l:locale[@lang = $lang]/d:title[@element = $name])"/>
      <xsl:text> | </xsl:text>
      <xsl:for-each select="$data/l:locale[@lang = string($lang)]/d:text[@key = 'see']">
        <xsl:value-of select="."/>;
      </xsl:for-each>
      <xsl:text> | </xsl:text>
      <xsl:value-of select="$data/l:locale[@lang = $lang]/d:title[@element = $name][2]"/>
      <xsl:text> | </xsl:text>
      <xsl:value-of select="count($data/l:locale[@lang = $lang]/*[@element = $name])"/>
      <xsl:value-of select="count($data/l:locale[@lang = $lang]/d:text[@key = ''])"/>
      <xsl:value-of select="count($data/l:locale[@lang = position()])"/>
      <xsl:value-of select="count($data/l:locale[@lang = current()/@lang])"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
